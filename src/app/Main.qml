import QtQuick
import Halvory

// The main window the start-up loads.
HalvoryApp {
}
