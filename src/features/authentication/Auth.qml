import QtQuick

// The page of the route "/auth", also shown by the shell while signed out.
AuthView {
}
