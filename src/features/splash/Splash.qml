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
    // The signed-in start has been prepared.
    property bool prepared: false

    // Reading the sign-in state starts the credential check.
    Component.onCompleted: {
        App.isAuthorized
        prepare()
    }
    onFinished: {
        timeUp = true
        leave()
    }
    Connections {
        target: App
        function onAuthorizationChanged() {
            splash.prepare()
            if (splash.timeUp)
                splash.leave()
        }
    }

    // A signed-in start loads the shell's data and builds its first pages,
    // hidden, while the splash holds, once the title has come in undisturbed:
    // its end then only shows them.
    onAnimatingChanged: prepare()
    function prepare() {
        if (prepared || timeUp || animating || !App.isAuthorized || App.authorizationPending)
            return
        prepared = true
        App.prepareSignedInStart()
        App.router.prepare("/messenger")
    }

    function leave() {
        // A splash on its way out (the location already changed) stays quiet.
        if (departed || App.authorizationPending || App.router.location !== "/")
            return
        departed = true
        App.router.go(App.isAuthorized ? "/messenger" : App.hasBaseUrl ? "/auth" : "/paste-base-url")
    }
}
