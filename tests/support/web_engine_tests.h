#pragma once

// What the program's main sets up for the web engine, which has to be in
// place before the application object: tests that show a web view call this
// first thing in their main.
namespace WebEngineTests {

// `fakeMediaDevices`: Chromium's stand-in camera and microphone, for pages
// that ask for them.
void prepare(bool fakeMediaDevices = false);

} // namespace WebEngineTests
