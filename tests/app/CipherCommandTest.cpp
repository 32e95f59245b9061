/*
 * Runs the cipher command in-process, with string streams for its input and outputs and the pass
 * phrase variable handed in as a value, so no test depends on the real environment. The tests fix
 * the contract a script would rely on: status 0 with the bare result on standard output, or a
 * nonzero status with one line on the error stream and nothing on standard output. Status 1 means
 * the cipher refused the input, status 2 that no usable pass phrase was given or the command line
 * was wrong. The last test covers the parser that selects the mode and the pass file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/CipherCommand.h"
#include "app/CommandLine.h"

using pv::app::CipherCommand;
using pv::app::CipherDirection;

namespace {

struct Outcome {
    int status = -1;
    std::string out, err;
};

// Takes the variable before the file, the reverse of CipherCommand::Run, because most calls here
// give only the variable. An empty optional stands for an unset variable, which differs from one
// set to an empty string.
Outcome RunCipher(CipherDirection direction, const std::string& input, const std::optional<std::string>& passVariable,
                  const std::optional<std::string>& passFile = std::nullopt) {
    std::istringstream in(input);
    std::ostringstream out, err;
    Outcome o;
    o.status = CipherCommand::Run(direction, passFile, passVariable, in, out, err);
    o.out = out.str();
    o.err = err.str();
    return o;
}

// Binary mode keeps "\r\n" and "\n" as written on every platform. The temporary stream closes at
// the end of its statement, so the content is on disk before the path is returned.
std::string WriteFile(const std::string& name, const std::string& content) {
    const std::string path = ::testing::TempDir() + "/pvgame-cipher-" + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

// The newline must be there, be last and be the only one: "a\n" passes, while "a" and "a\nb\n" do
// not.
bool IsOneLine(const std::string& text) {
    return !text.empty() && text.back() == '\n' && std::count(text.begin(), text.end(), '\n') == 1;
}

} // namespace

TEST(CipherCommand, EnciphersStandardInputAndDeciphersItBackExactly) {
    const std::string text = "<Root>\n  <IDs DN=\"Example\"/>\n</Root>\n";
    const Outcome sealed = RunCipher(CipherDirection::Encrypt, text, "pass phrase 1");
    ASSERT_EQ(sealed.status, 0) << sealed.err;
    EXPECT_EQ(sealed.err, "");
    EXPECT_EQ(sealed.out.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos)
        << "the envelope alone, without a line end: " << sealed.out;

    // The added newline imitates an envelope saved as a text file. It must be ignored, while the
    // newline that ends the text itself must survive.
    const Outcome opened = RunCipher(CipherDirection::Decrypt, sealed.out + "\n", "pass phrase 1");
    ASSERT_EQ(opened.status, 0) << opened.err;
    EXPECT_EQ(opened.out, text);
    EXPECT_EQ(opened.err, "");
}

TEST(CipherCommand, DeciphersTheReferenceEnvelopes) {
    std::ifstream file(PVGAME_TEST_DIR "/ads/data/string-cipher.json");
    const nlohmann::json vectors = nlohmann::json::parse(file);
    for (const auto& c : vectors.at("cases")) {
        const Outcome o =
            RunCipher(CipherDirection::Decrypt, c.at("envelope").get<std::string>(), vectors.at("pass_phrase"));
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(o.out, c.at("plain").get<std::string>());
    }
}

TEST(CipherCommand, APassFileGivesItsFirstLineAndOverridesTheVariable) {
    // The first line ends in "\r\n", and neither character may become part of the phrase;
    // otherwise deciphering with the plain "from the file" below would fail.
    const std::string passFile = WriteFile("pass.txt", "from the file\r\nsecond line is not part of it\n");
    const Outcome sealed = RunCipher(CipherDirection::Encrypt, "text", "from the variable", passFile);
    ASSERT_EQ(sealed.status, 0) << sealed.err;
    EXPECT_EQ(RunCipher(CipherDirection::Decrypt, sealed.out, "from the file").out, "text");
    EXPECT_EQ(RunCipher(CipherDirection::Decrypt, sealed.out, "from the variable").status, 1);
}

TEST(CipherCommand, FailuresPrintOneLineAndNothingOnStandardOutput) {
    const std::string pass = "the right pass";
    const std::string envelope = RunCipher(CipherDirection::Encrypt, "some text", pass).out;
    const std::string missing = ::testing::TempDir() + "/pvgame-cipher-no-such-file";
    // The file exists and has a first line, but that line is empty, which gets a different message
    // from a file that cannot be read.
    const std::string emptyPassFile = WriteFile("empty-pass.txt", "\n");
    struct Case {
        const char* what;
        CipherDirection direction;
        std::string input;
        std::optional<std::string> variable, file;
        int status;
        std::string err;
    };
    // The first 88 characters decode to 88 / 4 * 3 = 66 bytes, below the 96 an envelope needs at
    // least. An unset and an empty variable give the same message. Both pass file cases also
    // supply a good variable, which shows that a bad file is an error and does not fall back to
    // the variable.
    const Case cases[] = {
        {"wrong pass phrase",
         CipherDirection::Decrypt,
         envelope,
         "the wrong pass",
         {},
         1,
         "pvgame cipher decrypt: cannot decipher: the padding does not check out (wrong pass phrase or damaged "
         "envelope)\n"},
        {"not an envelope",
         CipherDirection::Decrypt,
         "plain words",
         pass,
         {},
         1,
         "pvgame cipher decrypt: cannot decipher: not Base64: byte 0x20 at offset 5\n"},
        {"cut off",
         CipherDirection::Decrypt,
         envelope.substr(0, 88),
         pass,
         {},
         1,
         "pvgame cipher decrypt: cannot decipher: the envelope is 66 bytes, too short for a 32-byte salt, a 32-byte IV "
         "and one 32-byte block\n"},
        {"text not UTF-8",
         CipherDirection::Encrypt,
         "caf\xe9",
         pass,
         {},
         1,
         "pvgame cipher encrypt: cannot encipher: the text is not UTF-8 (bad byte at offset 3)\n"},
        {"variable unset",
         CipherDirection::Encrypt,
         "text",
         {},
         {},
         2,
         "pvgame cipher encrypt: no pass phrase: give --pass-file FILE or set PVGAME_CIPHER_PASS\n"},
        {"variable empty",
         CipherDirection::Decrypt,
         envelope,
         "",
         {},
         2,
         "pvgame cipher decrypt: no pass phrase: give --pass-file FILE or set PVGAME_CIPHER_PASS\n"},
        {"pass file missing", CipherDirection::Decrypt, envelope, pass, missing, 2,
         "pvgame cipher decrypt: cannot read the pass file " + missing + "\n"},
        {"pass file empty", CipherDirection::Encrypt, "text", pass, emptyPassFile, 2,
         "pvgame cipher encrypt: the pass file " + emptyPassFile + " holds no pass phrase on its first line\n"},
    };
    for (const Case& c : cases) {
        const Outcome o = RunCipher(c.direction, c.input, c.variable, c.file);
        EXPECT_EQ(o.status, c.status) << c.what;
        EXPECT_EQ(o.out, "") << c.what;
        EXPECT_EQ(o.err, c.err) << c.what;
        // Checked apart from the exact text, so that an expectation edited to span several lines
        // still fails.
        EXPECT_TRUE(IsOneLine(o.err)) << c.what;
    }
}

TEST(CipherCommand, TheCommandLineTakesAPassFileButNoPassPhrase) {
    // Puts the program name in front, as argv[0], so the cases list only the real arguments. What
    // the parser prints is dropped; only its result and the status count here.
    const auto parse = [](std::vector<const char*> args, int& status) {
        args.insert(args.begin(), "pvgame");
        std::ostringstream out, err;
        return pv::app::CommandLine::Parse(static_cast<int>(args.size()), args.data(), out, err, status);
    };
    int status = -1;
    const auto encrypt = parse({"cipher", "encrypt"}, status);
    ASSERT_TRUE(encrypt);
    EXPECT_EQ(encrypt->mode, pv::app::AppMode::CipherEncrypt);
    EXPECT_FALSE(encrypt->passFile);
    const auto decrypt = parse({"cipher", "decrypt", "--pass-file", "p.txt"}, status);
    ASSERT_TRUE(decrypt);
    EXPECT_EQ(decrypt->mode, pv::app::AppMode::CipherDecrypt);
    EXPECT_EQ(decrypt->passFile, "p.txt");
    // The option may also stand between "cipher" and the direction.
    const auto before = parse({"cipher", "--pass-file", "p.txt", "encrypt"}, status);
    ASSERT_TRUE(before);
    EXPECT_EQ(before->passFile, "p.txt");

    // In turn: no direction, an unknown direction, an unknown option, and a stray word after a
    // valid direction. The last two would be ways to put the phrase itself on the command line.
    for (std::vector<const char*> bad : std::vector<std::vector<const char*>>{{"cipher"},
                                                                              {"cipher", "seal"},
                                                                              {"cipher", "encrypt", "--pass", "secret"},
                                                                              {"cipher", "decrypt", "secret"}}) {
        // Reset for each case, so that a 2 left by the previous one cannot pass for this one's
        // status.
        status = -1;
        EXPECT_FALSE(parse(bad, status)) << bad.back();
        EXPECT_EQ(status, 2) << bad.back();
    }
}
