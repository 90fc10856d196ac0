import QtQuick
import Halvory

// The page of the route "/paste-base-url".
PasteBaseUrlView {
    auth: App.authCubit
}
