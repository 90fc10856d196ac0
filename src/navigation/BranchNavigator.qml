import QtQuick
import Halvory

// The navigator of one of the shell's six branches; its stack lives in the
// router, so it is the same when the branch shows again.
RouteStack {
    objectName: "branchNavigator_" + branch
}
