import QtQuick
import Halvory

// The page of "/": after the splash time it goes to "/messenger" when signed
// in, to "/auth" when a base URL is known, else to "/paste-base-url". While
// the credential check is still running then, it waits for its result.
SplashView {
    id: splash
    objectName: "splash"
    animationMs: App.splashAnimationMs
    delay: App.splashDelayMs
    property bool timeUp: false
    property bool departed: false

    // Reading the sign-in state starts the credential check.
    Component.onCompleted: App.isAuthorized
    onFinished: {
        timeUp = true
        leave()
    }
    Connections {
        target: App
        function onAuthorizationChanged() {
            if (splash.timeUp)
                splash.leave()
        }
    }

    function leave() {
        // A splash on its way out (the location already changed) stays quiet.
        if (departed || App.authorizationPending || App.router.location !== "/")
            return
        departed = true
        App.router.go(App.isAuthorized ? "/messenger" : App.hasBaseUrl ? "/auth" : "/paste-base-url")
    }
}
