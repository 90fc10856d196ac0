import QtQuick
import QtQuick.Controls
import Halvory

// The page of the version chooser, at "/force-update" and inside the
// profile. Back pops the navigator holding it; as the only page of the root
// navigator it goes to the messenger (the shell brings the chooser back
// while an update is still required).
Item {
    id: page
    objectName: "updateForce"

    UpdateView {
        anchors.fill: parent
        updates: App.updateCubit
        onBack: page.goBack()
    }

    function goBack() {
        // Pushed straight onto the profile's own navigator.
        const stack = page.StackView.view
        if (stack) {
            if (stack.depth > 1)
                stack.pop()
            return
        }
        if (!App.router.pop())
            App.router.go("/messenger")
    }
}
