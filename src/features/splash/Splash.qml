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
    // The shell's pages, compiled ahead; null until then.
    property var prepared: null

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

    // A signed-in start loads the shell's data and compiles its first pages
    // while the splash holds, once the title has come in undisturbed.
    onAnimatingChanged: prepare()
    function prepare() {
        if (prepared || timeUp || animating || !App.isAuthorized || App.authorizationPending)
            return
        App.prepareSignedInStart()
        // Off the UI thread; the engine keeps them for the router's pages.
        prepared = [compile("qrc:/Halvory/core/widgets/ScaffoldWithNestedNavigation.qml"),
                    compile("qrc:/Halvory/features/app_bar/ScaffoldDesktopAppBar.qml"),
                    compile("qrc:/Halvory/features/messenger/Messenger.qml")]
    }
    function compile(url: string): Component {
        return Qt.createComponent(url, Component.Asynchronous)
    }

    function leave() {
        // A splash on its way out (the location already changed) stays quiet.
        if (departed || App.authorizationPending || App.router.location !== "/")
            return
        departed = true
        App.router.go(App.isAuthorized ? "/messenger" : App.hasBaseUrl ? "/auth" : "/paste-base-url")
    }
}
