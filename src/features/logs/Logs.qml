import QtQuick
import Halvory

// The page of the shell's "/calls" branch: the diagnostic log page.
LogsView {
    logs: App.logsPage
}
