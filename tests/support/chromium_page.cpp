/*
 * Builds a shell script that shows a page in Chromium behind a logging proxy, runs it on the host
 * and gathers the files it leaves. Script and results share one folder, reached here by its
 * Windows path and inside the script by its host path. A UTF-7 page is first decoded by a script
 * of its own, then goes the same way.
 */
#include "support/chromium_page.h"

#include "support/host_commands.h"
#include "support/program_folder.h"

namespace testing_support {

ChromiumRun ShowInChromium(const std::string& folder, const std::string& page, const std::string& name,
                           const std::string& buildCopy, bool dumpDom) {
    ChromiumRun run;
    const std::string host = HostPathOf(folder);
    // Without a host path nothing is started and the run comes back unfinished.
    if (host.empty()) return run;
    const std::string h = host.back() == '/' ? host : host + "/";
    const std::string url = "'file://" + h + page + "'";
    // The tests' own Python (a version manager's shim in the PATH takes seconds to start one).
    std::string script =
        "cd '" + h + "'\n"
        "/usr/bin/python3 '" OML_SOURCE_DIR "/tests/support/logging_proxy.py' '" + h + name + ".port' '" + h + name +
        ".log' 120 &\n"
        "proxy=$!\n"
        "i=0; while [ ! -s " + name + ".port ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done\n"
        "/usr/bin/python3 '" OML_SOURCE_DIR "/tests/support/chromium_server.py' show --url " + url +
        " --port-file " + name + ".port --screenshot '" + h + name + ".png'" +
        (dumpDom ? " --dom '" + h + name + ".dom'" : std::string()) + " >" + name + ".err 2>&1\n"
        "cp " + name + ".png '" OML_DIST_DIR "/../" + buildCopy + "' 2>>" + name + ".err\n"
        "convert " + name + ".png BMP3:" + name + ".bmp 2>>" + name + ".err\n"
        "kill $proxy\n"
        "echo done >" + name + ".done\n";
    // The proxy runs in the background, and the loop gives it about 200 x 0.05 = 10 seconds to
    // fill its port file. A failed step does not stop the script, so `finished` can be true with
    // no screenshot.
    WriteBytes(folder + name + ".sh", script);
    // `name` must be new to the folder: a .done left there would end the wait at once.
    run.finished = RunHostCommand("Z:\\bin\\sh " + h + name + ".sh", folder + name + ".done", 120000);
    run.dom = dumpDom ? FileOrMissing(folder + name + ".dom") : "";
    run.proxyLog = FileOrMissing(folder + name + ".log");
    run.errors = FileOrMissing(folder + name + ".err");
    return run;
}

ChromiumRun ShowAsUtf7InChromium(const std::string& folder, const std::string& page, const std::string& name,
                                 const std::string& buildCopy, bool dumpDom) {
    const std::string host = HostPathOf(folder);
    if (host.empty()) return ChromiumRun();
    const std::string h = host.back() == '/' ? host : host + "/";
    const std::string reading = name + "-utf7.htm";
    // The suffix keeps this .done apart from the one ShowInChromium waits for.
    WriteBytes(folder + name + "-utf7.sh", "cd '" + h + "'\n/usr/bin/python3 '" OML_SOURCE_DIR "/tests/support/utf7_reading.py' '" +
                                               page + "' '" + reading + "' >" + name + "-utf7.err 2>&1\n"
                                               "echo done >" + name + "-utf7.done\n");
    if (!RunHostCommand("Z:\\bin\\sh " + h + name + "-utf7.sh", folder + name + "-utf7.done", 60000)) {
        ChromiumRun failed;
        failed.errors = FileOrMissing(folder + name + "-utf7.err");
        return failed;
    }
    return ShowInChromium(folder, reading, name, buildCopy, dumpDom);
}

}  // namespace testing_support
