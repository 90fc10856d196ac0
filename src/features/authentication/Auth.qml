import QtQuick
import Halvory

// The page of the route "/auth", also shown by the shell while signed out.
AuthView {
    auth: App.authCubit
}
