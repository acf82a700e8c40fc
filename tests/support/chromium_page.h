#pragma once
// A page shown in Debian's headless Chromium, started from a test under Wine. One browser serves
// every test (tests/support/chromium_server.py); each page gets a context of its own whose proxy
// is the test's logging proxy, loopback included, so that no request leaves the machine and the
// test sees what the page asked for.
#include <string>

namespace testing_support {

struct ChromiumRun {
    bool finished = false;  // the browser ran and its script ended in time
    std::string dom;        // the DOM after scripts ran, when asked for
    std::string proxyLog;   // every request the browser made, a line each
    std::string errors;     // what the browser and the script printed
};

// Shows `page` (a file of `folder`, a Windows path ending in a backslash) at 640 x 480. Files of the
// run are named after `name`: the screenshot `name`.png, also as `name`.bmp (24-bit, for reading
// pixels) and copied into the build folder as `buildCopy`; with `dumpDom` the DOM is read too.
ChromiumRun ShowInChromium(const std::string& folder, const std::string& page, const std::string& name,
                           const std::string& buildCopy, bool dumpDom = false);

// The same for `page` as a browser that took it for UTF-7 reads it (Chromium has no UTF-7 of its
// own): decoded from UTF-7 on the host into `name`-utf7.htm, shown as UTF-8. The screenshot is
// `name`.png as above.
ChromiumRun ShowAsUtf7InChromium(const std::string& folder, const std::string& page, const std::string& name,
                                 const std::string& buildCopy, bool dumpDom = false);

}  // namespace testing_support
