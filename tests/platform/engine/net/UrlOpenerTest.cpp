#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/net/UrlOpener.h"
#include "tests/support/TempFolder.h"

using namespace pv;
using pv::test::TempFolder;

namespace {

TEST(UrlOpener, RecordsEveryRequestAndHandsOnlySafeLinksWhenAsked) {
    struct Case {
        const char* url;
        bool safe;
    };
    const Case cases[] = {
        {"market://details?id=com.some.game", true},
        {"https://127.0.0.1/privacy", true},
        {"HTTP://127.0.0.1/", true},
        {"mailto:feedback@example.invalid", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"intent://scan/#Intent;end", false},
        {"--help", false},
        {"https://a b", false},
        {"https://a\nb", false},
        {"no scheme", false},
    };
    // With opening switched off the expected list stays empty, yet the log must still hold all 11
    // requests; with it on, the four accepted links must arrive in the order they were opened.
    for (bool openWithSystem : {false, true}) {
        Engine engine;
        std::vector<std::string> handed;
        auto& opener = engine.AddService(std::make_unique<UrlOpener>(engine.GetClock(), engine.GetLog(), openWithSystem,
                                                                     [&](const std::string& url) {
                                                                         handed.push_back(url);
                                                                         return true;
                                                                     }));
        std::vector<std::string> expected;
        for (const Case& c : cases) {
            opener.Open(c.url);
            EXPECT_EQ(UrlOpener::IsSafeToHand(c.url), c.safe) << c.url;
            if (openWithSystem && c.safe) expected.push_back(c.url);
        }
        EXPECT_EQ(handed, expected);
        ASSERT_EQ(opener.Requests().size(), std::size(cases));
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            EXPECT_EQ(opener.Requests()[i].url, cases[i].url);
            EXPECT_EQ(opener.Requests()[i].handedToSystem, openWithSystem && cases[i].safe);
        }
    }
}

TEST(UrlOpener, DesktopOpenerGetsTheUrlAsOneArgumentWithoutAShell) {
    TempFolder bin{"opener"};
    const auto out = bin / "argv.txt";
    const auto marker = bin / "shell-ran";
    {
        // The inner scope closes the script, so its text is written out before it is run.
        std::ofstream script(bin / "xdg-open");
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out.string() << "'\n";
    }
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    // Copied into a string, since setenv may invalidate the pointer getenv returned.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (bin.Path().string() + ":" + oldPath).c_str(), 1);

    Engine engine;
    auto& opener = engine.AddService(std::make_unique<UrlOpener>(engine.GetClock(), engine.GetLog(), true));
    // A shell would run the touch and create the marker; ${IFS} takes the place of a space, which
    // the opener refuses in a link.
    const std::string url = "https://127.0.0.1/a?b=1&c=$(touch${IFS}" + marker.string() + ");d=`id`";
    opener.Open(url);
    // The opener runs as a separate process, so its output is polled for, for about two seconds at
    // most.
    for (int i = 0; i < 200 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The redirection creates the file before printf fills it, so its existence alone does not
    // mean both lines are there.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    engine.RunFrame(); // reaps the opener
    ::setenv("PATH", oldPath.c_str(), 1);

    std::ifstream in(out);
    std::string count, argument;
    std::getline(in, count);
    std::getline(in, argument);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(argument, url);
    EXPECT_FALSE(std::filesystem::exists(marker));
    EXPECT_TRUE(opener.Requests()[0].handedToSystem);
}

} // namespace
