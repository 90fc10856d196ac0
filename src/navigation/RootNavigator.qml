import QtQuick
import Halvory

// The root navigator: splash, sign-in, the branch shell and every page
// shown above it.
RouteStack {
    objectName: "rootNavigator"
    branch: -1
}
