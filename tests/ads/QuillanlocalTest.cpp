/*
 * Tests the advertising configuration client from its first document to the icon prefetch, then
 * its parser, helpers and build settings. Quillanlocal reads a document from the shipped assets,
 * uses the addresses in it to fetch the account and global documents, and lets each one replace
 * the list of promoted games. The state is static: xmltype names the remote document that is due,
 * onetimecall turns false when the sequence ends, and isadIDS_loadcounter is 2 after a good global
 * document and 1 after a failure. ClientRig holds documents and icons on a local server, whose
 * record of requests shows what was really sent.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "ads/GameId.h"
#include "ads/LoadAdIcon.h"
#include "platform/engine/object/GameObject.h"
#include "platform/services/EmailComposer.h"
#include "tests/ads/AdsWorld.h"

using namespace pv;
using pv::test::AdsWorld;
using Lines = std::vector<std::string>;

namespace {

// Log line written when the global document is parsed; FrameOf uses it to find the frame in which
// that happened.
const char* const kGlobalBanner = "]]]]]]]]]]]]]]]]]]]]]]]]]]GGGLLLOOOBBBAAALLLL]]]]]]]]]]]]]]]]]]]]]]]]]]";

std::string Document(const std::string& attributes) {
    return "<?xml version=\"1.0\"?><Config><IDs " + attributes + "/></Config>";
}

/// The configuration client as the first scene carries it, with its documents on a real local server.
class ClientRig {
public:
    explicit ClientRig(DeviceProfile device = {}, bool settle = true)
        : world(RuntimePlatform::Android, std::move(device), settle) {}

    std::string Icon(const std::string& package) const { return world.server.Url("/icons/" + package + ".png"); }
    // The addresses point at the rig's own server: UR leads to the global document and AUR to the
    // account one.
    std::string Addresses() const {
        return " UR=\"" + world.server.Url("/global.xml") + "\" AUR=\"" + world.server.Url("/account.xml") + "\"";
    }
    // Carries both addresses, without which the client could not ask for anything further.
    std::string LocalDocument() const {
        return Document("NativePopupCount=\"1\" Package1=\"" + Icon("com.local.one") + "\" DN=\"Local Games\"" +
                        Addresses());
    }
    // Has neither a publisher name nor addresses, so those read from the local document should
    // still hold after it is parsed.
    std::string AccountDocument() const {
        return Document("NativePopupCount=\"2\" Package1=\"" + Icon("com.account.one") + "\" Package2=\"" +
                        Icon("com.account.two") + "\"");
    }
    std::string GlobalDocument() const {
        return Document("NativePopupCount=\"2\" Package1=\"" + Icon("com.global.one") + "\" Package2=\"" +
                        Icon("com.global.two") + "\" DN=\"Global Games\"" + Addresses());
    }
    // The local document's icon is not served, as the prefetch is expected to run with the
    // account's or the global list.
    void ServeIcons() {
        for (const char* name : {"com.account.one", "com.account.two", "com.global.one", "com.global.two"})
            world.Serve(std::string("/icons/") + name + ".png", pv::test::TinyPng(), "image/png");
    }
    /// The local document in the assets; the two answers (already enciphered or not) on the server.
    void Prepare(const std::string& account, const std::string& global) {
        world.WriteAsset("UserDetails.xml", LocalDocument());
        world.Serve("/account.xml", account);
        // An empty text means that the caller registers its own handler for the global address.
        if (!global.empty()) world.Serve("/global.xml", global);
        world.Serve("/probe", "ok");
        ServeIcons();
    }
    /// GameId before Quillanlocal on one object, and the prefetcher named "LoadAdIcon".
    Quillanlocal& StartClient(float scenetime = 10.0f) {
        // The server is started before the probe address is read from it and before the client is
        // activated, which may send requests in its first frames.
        world.server.Start();
        AGameUtils::ConnectivityProbeUrl = world.server.Url("/probe");
        world.engine.CreateObject("LoadAdIcon").Add<LoadAdIcon>();
        GameObject& holder = world.engine.CreateObject("AdClient");
        // Kept inactive until GameId has its folder and scenetime is set; GameId comes before
        // Quillanlocal because the client needs the folder to find its documents.
        holder.Deactivate();
        holder.Add<GameId>().gameid = AdsWorld::kFolder;
        Quillanlocal& client = holder.Add<Quillanlocal>();
        client.scenetime = scenetime;
        holder.Activate();
        return client;
    }
    // Stops at the condition or after maxFrames, without failing in the second case, so the caller
    // has to check the result itself. The short sleep gives the server's thread time to answer
    // between frames.
    void RunUntil(const std::function<bool()>& done, int maxFrames = 300) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            world.engine.RunFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Keeps the order of the requests. With "/" as the prefix it returns the whole record.
    Lines Asked(const std::string& prefix) {
        Lines out;
        for (const std::string& p : world.Asked())
            if (p.starts_with(prefix)) out.push_back(p);
        return out;
    }
    /// The documents and the probe asked for, without the icons.
    Lines Documents() {
        Lines out;
        for (const std::string& p : world.Asked())
            if (!p.starts_with("/icons/")) out.push_back(p);
        return out;
    }

    AdsWorld world;
};

// After the local document xmltype is AGlobal, meaning the account document is due; after the
// account document it is Global. Each later document replaces the list, so the global one wins in
// the end.
TEST(Quillanlocal, NormalRunReadsLocalThenAccountThenGlobalAndPrefetchesInTheNextFrame) {
    ClientRig rig;
    rig.Prepare(AdsWorld::Envelope(rig.AccountDocument()), AdsWorld::Envelope(rig.GlobalDocument()));
    rig.StartClient();
    rig.world.Frames(2); // Android reads the shipped document through the web client: one frame
    EXPECT_EQ(rig.world.prefs->GetString("GameId"), AdsWorld::kFolder);
    EXPECT_EQ(QuillanAds::arlist, Lines{rig.Icon("com.local.one")});
    EXPECT_EQ(Quillanlocal::xmltype, XML::AGlobal);
    EXPECT_EQ(AGameUtils::MORE_APPS_DN, "Local Games");

    rig.RunUntil([] { return !Quillanlocal::onetimecall; });
    EXPECT_EQ(Quillanlocal::xmltype, XML::Global);
    EXPECT_EQ(QuillanAds::isadIDS_loadcounter, 2);
    EXPECT_EQ(QuillanAds::arlist, (Lines{rig.Icon("com.global.one"), rig.Icon("com.global.two")}));
    EXPECT_EQ(AGameUtils::MORE_APPS_DN, "Global Games");
    EXPECT_TRUE(rig.world.app->IsNeverSleep());
    // The order matters: the probe goes first, and the global document is requested only after the
    // account's answer has been parsed.
    EXPECT_EQ(rig.Documents(), (Lines{"/probe", "/account.xml", "/global.xml"}));
    EXPECT_TRUE(rig.world.Logged("Acount type complete"));
    // The global document is parsed in one frame, the prefetch begins in the next.
    const std::uint64_t parsed = rig.world.FrameOf(kGlobalBanner);
    ASSERT_NE(parsed, 0u);
    EXPECT_EQ(rig.world.FrameOf("LoadAdIcon Call loadAddsicon "), parsed + 1);

    // Waits for the last icon of the list; the icons are fetched in list order, so the first is in
    // the cache by then as well.
    rig.RunUntil([&] { return std::filesystem::exists(rig.world.user / "com.global.two.png"); }, 60);
    EXPECT_EQ(rig.Asked("/icons/"), (Lines{"/icons/com.global.one.png", "/icons/com.global.two.png"}));
    EXPECT_EQ(rig.world.files->ReadText((rig.world.user / "com.global.one.png").string()), pv::test::TinyPng());
    EXPECT_TRUE(rig.world.Logged("NET (((((((((((((((((((((((((    = True"));
}

// The server offers the documents as usual, so their absence from its record shows that the client
// did not ask. The sequence still ends properly, with counter 1 and the list of the local
// document.
TEST(Quillanlocal, WithoutInternetNoRequestIsSentAndTheSequenceEnds) {
    DeviceProfile offline;
    offline.reachability = NetworkReachability::NotReachable;
    ClientRig rig(offline);
    rig.Prepare(AdsWorld::Envelope(rig.AccountDocument()), AdsWorld::Envelope(rig.GlobalDocument()));
    rig.StartClient();
    rig.RunUntil([] { return !Quillanlocal::onetimecall; }, 10);
    EXPECT_FALSE(Quillanlocal::onetimecall);
    EXPECT_TRUE(rig.world.Logged("KVR SDK::Internet not Available. Dont Expect any ads."));
    EXPECT_TRUE(QuillanAds::HaltEverything);
    EXPECT_EQ(QuillanAds::isadIDS_loadcounter, 1);
    rig.world.Frames(3);
    EXPECT_EQ(rig.Asked("/account.xml"), Lines{});
    EXPECT_EQ(rig.Asked("/global.xml"), Lines{});
    EXPECT_FALSE(rig.world.Logged("LoadAdIcon Call loadAddsicon "));
    EXPECT_EQ(QuillanAds::arlist, Lines{rig.Icon("com.local.one")});
}

// A parked page is recognised by "site-info" in its body and ends the sequence, so xmltype stays
// at AGlobal. The exact record of two paths rules out a global request and icon requests alike.
TEST(Quillanlocal, SiteInfoAccountBodyEndsTheSequenceWithoutGlobalRequestOrPrefetch) {
    ClientRig rig;
    rig.Prepare("<html><body class=\"site-info\">parked</body></html>", AdsWorld::Envelope(rig.GlobalDocument()));
    rig.StartClient();
    rig.RunUntil([] { return !Quillanlocal::onetimecall; }, 120);
    EXPECT_FALSE(Quillanlocal::onetimecall);
    EXPECT_EQ(QuillanAds::isadIDS_loadcounter, 1);
    EXPECT_EQ(Quillanlocal::xmltype, XML::AGlobal);
    rig.world.Frames(5);
    EXPECT_EQ(rig.Asked("/"), (Lines{"/probe", "/account.xml"}));
    EXPECT_FALSE(rig.world.Logged("LoadAdIcon Call loadAddsicon "));
    EXPECT_EQ(QuillanAds::arlist, Lines{rig.Icon("com.local.one")});
}

// Only the promoted list is taken from an account document. Had its UR been accepted, the global
// request would have gone elsewhere and would be absent from this server's record.
TEST(Quillanlocal, AccountDocumentDoesNotChangeTheAddressesOrThePublisher) {
    ClientRig rig;
    const std::string elsewhere = "http://127.0.0.1:1/elsewhere.xml";
    rig.Prepare(AdsWorld::Envelope(Document("NativePopupCount=\"1\" Package1=\"" + rig.Icon("com.account.one") +
                                            "\" DN=\"Other\" UR=\"" + elsewhere + "\" AUR=\"" + elsewhere + "\"")),
                AdsWorld::Envelope(rig.GlobalDocument()));
    rig.StartClient();
    // xmltype becomes Global once the account document is parsed, so the checks below see the
    // state between the two answers.
    rig.RunUntil([] { return Quillanlocal::xmltype == XML::Global; }, 120);
    EXPECT_EQ(QuillanAds::UR, rig.world.server.Url("/global.xml"));
    EXPECT_EQ(QuillanAds::AUR, rig.world.server.Url("/account.xml"));
    EXPECT_EQ(AGameUtils::MORE_APPS_DN, "Local Games");
    EXPECT_EQ(QuillanAds::arlist, Lines{rig.Icon("com.account.one")});
    rig.RunUntil([] { return !Quillanlocal::onetimecall; }, 120);
    EXPECT_EQ(rig.Documents(), (Lines{"/probe", "/account.xml", "/global.xml"}));
}

// scenetime is a window of 10 s. A global answer that comes later is still parsed and replaces the
// list, but the prefetch is no longer started.
TEST(Quillanlocal, GlobalDocumentAfterTheWindowReplacesTheListButStartsNoPrefetch) {
    ClientRig rig({}, /*settle=*/false);
    // Atomic because the handler below waits for it on the server's thread while the test sets it.
    std::atomic<bool> release{false};
    rig.Prepare(AdsWorld::Envelope(rig.AccountDocument()), "");
    const std::string global = AdsWorld::Envelope(rig.GlobalDocument());
    rig.world.server.Routes().Get("/global.xml", [&](const httplib::Request& req, httplib::Response& res) {
        rig.world.Record(req.path);
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        res.set_content(global, "text/plain");
    });
    Quillanlocal& client = rig.StartClient(10.0f);
    // Waits until the request has reached the server, so that the twelve seconds pass while the
    // answer is being held back.
    rig.RunUntil([&] { return !rig.Asked("/global.xml").empty(); });
    ASSERT_EQ(rig.Asked("/global.xml").size(), 1u);
    EXPECT_EQ(QuillanAds::arlist, (Lines{rig.Icon("com.account.one"), rig.Icon("com.account.two")}));
    // Twelve seconds of game time pass before the server answers.
    for (int i = 0; i < 12; ++i) rig.world.engine.RunFrame(1.0);
    EXPECT_FALSE(Quillanlocal::onetimetimer);
    EXPECT_GT(client.time, 10.0f);
    release = true;
    // The counter reaches 2 when the global document has been parsed. The generous frame limit
    // allows for the answer's way through the server's thread.
    rig.RunUntil([] { return QuillanAds::isadIDS_loadcounter == 2; }, 2000);
    EXPECT_EQ(QuillanAds::arlist, (Lines{rig.Icon("com.global.one"), rig.Icon("com.global.two")}));
    rig.world.Frames(5);
    EXPECT_FALSE(rig.world.Logged("LoadAdIcon Call loadAddsicon "));
    EXPECT_EQ(rig.Asked("/icons/"), Lines{});
}

// A body that does not decipher, or deciphers to something that is not XML, is a failed fetch:
// logged, counter 1, the state parsed before stays. After a bad account answer the sequence ends
// without a prefetch; after a bad global answer the prefetch runs with the account's list.
TEST(Quillanlocal, UndecipherableOrMalformedAnswerIsAFailureThatKeepsThePreviousState) {
    // The reason is the part of the error line that tells an answer that cannot be deciphered from
    // one that deciphers to broken XML.
    struct Case {
        const char* name;
        bool badAccount;
        std::string body;
        std::string reason;
    };
    const Case cases[] = {
        {"account not an envelope", true, "not base64 at all!", "it does not decipher"},
        {"account under another pass phrase", true, "", "it does not decipher"},
        {"global not XML", false, "", "it is not well-formed XML"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClientRig rig;
        std::string body = c.body;
        // An empty body stands for one that is built here: this one is enciphered correctly but
        // under a different pass phrase. It has to come before the next line, which fills whatever
        // body is still empty, namely that of the global case.
        if (body.empty() && c.badAccount) body = StringCipher::Encrypt(rig.AccountDocument(), "another phrase").Value();
        // A proper envelope around a document cut off inside its tag, so deciphering succeeds and
        // only the XML check fails.
        if (body.empty()) body = AdsWorld::Envelope("<Config><IDs NativePopupCount=\"1\"");
        rig.Prepare(c.badAccount ? body : AdsWorld::Envelope(rig.AccountDocument()),
                    c.badAccount ? AdsWorld::Envelope(rig.GlobalDocument()) : body);
        rig.StartClient();
        rig.RunUntil([] { return !Quillanlocal::onetimecall; }, 120);
        EXPECT_EQ(QuillanAds::isadIDS_loadcounter, 1);
        bool logged = false;
        for (const LogLine& l : rig.world.engine.GetLog().Lines())
            logged = logged || (l.level == LogLevel::Error &&
                                l.text.starts_with("KVR SDK::The configuration answer is not a document; " + c.reason));
        EXPECT_TRUE(logged);
        // That line belongs to a well-formed document with a missing attribute. Here the answer is
        // turned away before it is parsed into the state.
        EXPECT_FALSE(rig.world.Logged("Ads Not Initialized"));
        if (c.badAccount) {
            EXPECT_EQ(Quillanlocal::xmltype, XML::AGlobal);
            EXPECT_EQ(QuillanAds::arlist, Lines{rig.Icon("com.local.one")});
            rig.world.Frames(3);
            EXPECT_EQ(rig.Asked("/global.xml"), Lines{});
            EXPECT_FALSE(rig.world.Logged("LoadAdIcon Call loadAddsicon "));
        } else {
            EXPECT_EQ(QuillanAds::arlist, (Lines{rig.Icon("com.account.one"), rig.Icon("com.account.two")}));
            // The counter in the prefetch's own log line is 1: it runs after a bad global answer
            // too, with the account's two games.
            EXPECT_TRUE(rig.world.Logged("LoadAdIcon QuillanAds.isadIDS_loadcounter  loadstart_upads 1"));
        }
    }
}

// A well-formed global document without "DN": the delegate's catch reports it, the list read
// before the missing attribute stands, the addresses stay and the prefetch still runs.
TEST(Quillanlocal, GlobalDocumentMissingAnAttributeKeepsWhatWasParsed) {
    ClientRig rig;
    rig.Prepare(AdsWorld::Envelope(rig.AccountDocument()),
                AdsWorld::Envelope(Document("NativePopupCount=\"1\" Package1=\"" + rig.Icon("com.global.one") + "\"")));
    rig.StartClient();
    rig.RunUntil([] { return !Quillanlocal::onetimecall; }, 120);
    EXPECT_TRUE(rig.world.Logged("Ads Not Initialized"));
    // The packages are read before "DN", so the global list is already in place when the missing
    // attribute stops the parse. The checks below cover what would have been read afterwards.
    EXPECT_EQ(QuillanAds::arlist, Lines{rig.Icon("com.global.one")});
    EXPECT_EQ(QuillanAds::UR, rig.world.server.Url("/global.xml"));
    EXPECT_EQ(AGameUtils::MORE_APPS_DN, "Local Games");
    EXPECT_TRUE(rig.world.Logged("LoadAdIcon Call loadAddsicon "));
}

// Without the local document there is no address to ask, so the sequence can only end by its
// window. Forty frames at 60 a second are about 0.67 s, just past the 0.5 s given here.
TEST(Quillanlocal, MissingLocalDocumentLeavesNoAddressesAndTheWindowExpires) {
    ClientRig rig;
    Quillanlocal& client = rig.StartClient(0.5f);
    rig.world.Frames(40);
    EXPECT_FALSE(Quillanlocal::onetimetimer);
    EXPECT_FALSE(Quillanlocal::onetimecall);
    EXPECT_GT(client.time, 0.5f);
    EXPECT_EQ(rig.Asked("/"), Lines{});
    // Android reads the shipped files through the web client and says so when one is missing.
    EXPECT_TRUE(rig.world.Logged("filenotfound"));
}

// On the desktop the shipped files are read through file URLs. The document's one package fills a
// slot in arrpackages, but arlist stays empty, so no promoted game is offered on this platform.
TEST(Quillanlocal, LoadingTextsAndDisclaimerAreReadThroughFileUrlsOffAndroid) {
    AdsWorld world(RuntimePlatform::Desktop);
    world.WriteAsset("UserDetails.xml", Document("NativePopupCount=\"1\" Package1=\"http://127.0.0.1:1/x/com.a.b.png\" "
                                                 "DN=\"D\" UR=\"\" AUR=\"\""));
    world.WriteAsset("LoadText.txt", "first words\nsecond words");
    std::ofstream(world.assets / AdsWorld::kFolder / "Disclaimer.png", std::ios::binary) << pv::test::TinyPng();
    world.server.Start();
    GameObject& holder = world.engine.CreateObject("AdClient");
    holder.Deactivate();
    Quillanlocal& client = holder.Add<Quillanlocal>();
    client.loadingText = &world.engine.CreateObject("Words").Add<Text>();
    holder.Activate();
    world.Frames(3);
    EXPECT_EQ(client.loadtextPath,
              "file:///" + world.files->StreamingAssetsPath() + "/" + AdsWorld::kFolder + "LoadText.txt");
    EXPECT_EQ(client.loading_Words, (Lines{"first words", "second words"}));
    EXPECT_TRUE(world.Logged("Else Android AdIcon"));
    EXPECT_TRUE(QuillanAds::arlist.empty());
    EXPECT_EQ(QuillanAds::arrpackages.size(), 1u);
    EXPECT_FALSE(world.Logged("filenotfound"));
    EXPECT_TRUE(world.Logged("NET (((((((((((((((((((((((((    = False")); // no probe address set
    // Seventy frames are a little over one second and still show the first line; 120 more, two
    // seconds, bring the second.
    for (int i = 0; i < 70; ++i) world.engine.RunFrame();
    EXPECT_EQ(client.loadingText->GetText(), "first words");
    for (int i = 0; i < 120; ++i) world.engine.RunFrame();
    EXPECT_EQ(client.loadingText->GetText(), "second words");
}

// The static state of the first client tells a later one that the documents were already read. The
// newcomer still becomes Quillanlocal_ins and repeats the connectivity probe.
TEST(Quillanlocal, LaterInstanceReadsNoDocumentAndSendsNothing) {
    ClientRig rig;
    rig.Prepare(AdsWorld::Envelope(rig.AccountDocument()), AdsWorld::Envelope(rig.GlobalDocument()));
    rig.StartClient();
    // Waiting for the last icon means that the first client has no request left to send, so growth
    // of the record is due to the second client.
    rig.RunUntil([&] { return std::filesystem::exists(rig.world.user / "com.global.two.png"); });
    const std::size_t asked = rig.world.Asked().size();
    GameObject& again = rig.world.engine.CreateObject("AdClient2");
    Quillanlocal& later = again.Add<Quillanlocal>();
    rig.world.Frames(5);
    EXPECT_TRUE(later.filePath.empty());
    EXPECT_EQ(Quillanlocal::Quillanlocal_ins.Get(), &later);
    EXPECT_EQ(rig.world.Asked().size(), asked + 1); // only the probe
}

// ---- the parser and its helpers ------------------------------------------------------------------

TEST(QuillanAds, PromotedSlotsSkipMissingOnesAndInstalledGames) {
    struct Case {
        const char* name;
        std::string attributes;
        Lines installed;
        Lines expected;
        std::size_t slots;
    };
    const std::string one = "http://127.0.0.1:1/i/com.game.one.png", three = "http://127.0.0.1:1/i/com.game.three.png";
    const Case cases[] = {
        {"slots 1 and 3 of 3",
         "NativePopupCount=\"3\" Package1=\"" + one + "\" Package3=\"" + three + "\"",
         {},
         {one, three},
         3},
        {"installed left out",
         "NativePopupCount=\"3\" Package1=\"" + one + "\" Package3=\"" + three + "\"",
         {"com.game.three"},
         {one},
         3},
        {"no count", "Package1=\"" + one + "\"", {}, {}, 0},
        {"no slash is no game", "NativePopupCount=\"1\" Package1=\"nothing-here\"", {}, {}, 1},
        {"a count past any list is capped",
         "NativePopupCount=\"2147483647\" Package1=\"" + one + "\"",
         {},
         {one},
         QuillanAds::kMaxPromotedSlots},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceProfile device;
        // Promoting a game the player already has is pointless, so the parser compares the package
        // names with this list.
        device.installedPackages = c.installed;
        AdsWorld world(RuntimePlatform::Android, device);
        // The state after a local document, from which a parse moves on to Global.
        Quillanlocal::xmltype = XML::AGlobal;
        QuillanAds::isadIDS_loadcounter = 2;
        // Must disappear even in the rows that expect an empty list, which shows that the parser
        // clears the old entries first.
        QuillanAds::arlist = {"stale"};
        QuillanAds::temp_parsingxml(world.engine, Document(c.attributes));
        EXPECT_EQ(QuillanAds::arlist, c.expected);
        EXPECT_EQ(QuillanAds::arrpackages.size(), c.slots);
        EXPECT_EQ(AdIDs::NativePopupCount, static_cast<int>(c.slots));
        EXPECT_EQ(Quillanlocal::xmltype, XML::Global);
    }
}

// The product name lies between the last slash and the last dot. Without a slash, or with no dot
// in the whole text, there is no name.
TEST(QuillanAds, GetProductNameAndDecryptId) {
    AdsWorld world;
    EXPECT_EQ(QuillanAds::GetProductName(world.engine, "http://127.0.0.1/icons/com.maker.game.png"), "com.maker.game");
    EXPECT_EQ(QuillanAds::GetProductName(world.engine, "com.maker.game.png"), std::nullopt);
    EXPECT_EQ(QuillanAds::GetProductName(world.engine, "http://nodots/icon"), std::nullopt);
    // The dots in the host pass the first check, but none follows the last slash, so cutting out
    // the name throws. Callers have to expect this exception.
    EXPECT_THROW(QuillanAds::GetProductName(world.engine, "http://127.0.0.1/icons/noextension"), std::out_of_range);
    EXPECT_TRUE(world.Logged("getstringname     com.maker.game.png"));

    // The first character stays and each following pair is swapped: a, bc, de, f becomes a, cb,
    // ed, f. A last character without a partner stays where it is, while "abcdefg" ends in a full
    // pair and gives "gf".
    EXPECT_EQ(QuillanAds::decryptID(world.engine, "abcdef"), "acbedf");
    EXPECT_EQ(QuillanAds::decryptID(world.engine, "abcde"), "acbed");
    EXPECT_EQ(QuillanAds::decryptID(world.engine, "abcdefg"), "acbedgf");
    // Four characters give an empty result, and the message about it is checked with debug output
    // switched on.
    UtilsSdk::isDebugOn = true;
    EXPECT_EQ(QuillanAds::decryptID(world.engine, "abcd"), "");
    EXPECT_TRUE(world.Logged("Unable to Decrypt ID. Please verify the Encrypted IDs."));
}

TEST(QuillanAds, UniqueIdIsWrittenOnceAndTheStoreHelpersUseTheirKeys) {
    AdsWorld world;
    const std::string first = QuillanAds::getUniqueID(world.engine);
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(world.prefs->GetString("getUniqueIDs"), first);
    // An ID made from the clock would differ after this pause, so an equal second value must have
    // come from the store.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(QuillanAds::getUniqueID(world.engine), first);
    EXPECT_FALSE(UtilsSdk::isRated(world.engine));
    UtilsSdk::setRating(world.engine);
    EXPECT_EQ(world.prefs->GetInt("KVRAppRatedOrNot"), 1);
    UtilsSdk::setBooleanValue(world.engine, "flag", true);
    EXPECT_TRUE(UtilsSdk::getBooleanValue(world.engine, "flag"));
}

} // namespace

namespace {

// A missing settings file is normal and gives no warning, while a file that is broken or lacks the
// pass phrase does. In the last row the probe address is still taken although the pass phrase is
// absent.
TEST(AGameUtils, BuildSettingsGiveThePassPhraseAndProbeAndNeverReachTheLog) {
    struct Case {
        const char* name;
        std::optional<std::string> file;
        std::string passPhrase;
        std::string probe;
        bool warns;
    };
    const Case cases[] = {
        {"settings", R"({"cipherPassPhrase": "s3cret-Phrase-16", "connectivityProbeUrl": "http://127.0.0.1:9/p"})",
         "s3cret-Phrase-16", "http://127.0.0.1:9/p", false},
        {"no file", std::nullopt, "", "", false},
        {"broken file", R"({"cipherPassPhrase": "s3cret-Phrase-16")", "", "", true},
        {"no pass phrase", R"({"connectivityProbeUrl": "http://127.0.0.1:9/p"})", "", "http://127.0.0.1:9/p", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsWorld world;
        // Clears the static settings so that the values checked below come from this row's file
        // alone.
        AGameUtils::Reset();
        if (c.file) std::ofstream(world.assets / "build-settings.json") << *c.file;
        AGameUtils::LoadBuildSettings(world.engine);
        EXPECT_EQ(AGameUtils::Cipher_Passwords, c.passPhrase);
        EXPECT_EQ(AGameUtils::ConnectivityProbeUrl, c.probe);
        EXPECT_EQ(AGameUtils::PACKAGE_NAME, "com.pvgame.player");
        bool warned = false;
        for (const LogLine& l : world.engine.GetLog().Lines()) {
            // Checked on lines of every level. The broken file matters most, because a parse error
            // that quoted its input would write the pass phrase to the log.
            EXPECT_EQ(l.text.find("s3cret"), std::string::npos) << l.text;
            warned = warned || l.level == LogLevel::Warning;
        }
        EXPECT_EQ(warned, c.warns);
    }
}

TEST(AGameUtils, StoreAndFeedbackLinks) {
    AdsWorld world;
    world.engine.AddService(std::make_unique<EmailComposer>());
    AGameUtils::PACKAGE_NAME = "com.pvgame.player";
    // Holds a space and an ampersand on purpose. Both are percent-encoded in the search link, as a
    // bare ampersand would end the query value after "PV Game".
    AGameUtils::MORE_APPS_DN = "PV Game&Studio";
    AGameUtils::PRODUCT_NAME = "Soldier";
    AGameUtils::EMAIL_ID = "team@127.0.0.1";
    AGameUtils::rateUsLink(world.engine);
    AGameUtils::moreAppsLink(world.engine);
    AGameUtils::SendFeedbackMail(world.engine);
    Lines opened;
    for (const UrlRequest& r : world.urls->Requests()) opened.push_back(r.url);
    // Two links for three calls: the feedback goes to the e-mail composer and not through the URL
    // opener.
    EXPECT_EQ(opened, (Lines{"market://details?id=com.pvgame.player", "market://search?q=pub:PV%20Game%26Studio"}));
    ASSERT_EQ(world.engine.Service<EmailComposer>()->Sent().size(), 1u);
    EXPECT_EQ(world.engine.Service<EmailComposer>()->Sent()[0],
              (FeedbackMail{"Soldier", "com.pvgame.player", "1.0", "team@127.0.0.1"}));
}

} // namespace
