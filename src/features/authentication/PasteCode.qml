import QtQuick
import Halvory

// The page of the route "/paste-token".
PasteCodeView {
    auth: App.authCubit
}
