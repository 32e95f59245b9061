/*
 * Runs one pass of the string cipher from an input stream to an output stream. Run settles the
 * pass phrase first, then reads the whole input, and writes only after the cipher has returned a
 * result. Failures before the cipher runs give kExitUnusable, later ones kExitFailed.
 */
#include "app/CipherCommand.h"

#include <cstdlib>
#include <fstream>
#include <istream>
#include <iterator>
#include <ostream>
#include <utility>

#include "ads/StringCipher.h"
#include "app/scenario/ScenarioError.h"

namespace pv::app {

namespace {

const char* Name(CipherDirection direction) {
    return direction == CipherDirection::Encrypt ? "pvgame cipher encrypt" : "pvgame cipher decrypt";
}

std::string ReadAll(std::istream& in) { return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}; }

} // namespace

// A variable set to nothing comes back as an empty string, not as absent; Run treats both as no
// pass phrase.
std::optional<std::string> CipherCommand::PassVariable() {
    const char* value = std::getenv(kPassVariable);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

std::optional<std::string> CipherCommand::ReadPassFile(const std::string& path, std::string& error) {
    // Binary mode hands over the bytes as stored, so a line ending in CR LF leaves its '\r' for
    // the step below: "key\r\n" gives "key". Spaces are kept.
    std::ifstream file(path, std::ios::binary);
    std::string line;
    if (!file || !std::getline(file, line)) {
        error = "cannot read the pass file " + path;
        return std::nullopt;
    }
    // Editors end the line; the pass phrase is the line without its end.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) {
        error = "the pass file " + path + " holds no pass phrase on its first line";
        return std::nullopt;
    }
    return line;
}

int CipherCommand::Run(CipherDirection direction, const std::optional<std::string>& passFile,
                       const std::optional<std::string>& passVariable, std::istream& in, std::ostream& out,
                       std::ostream& err) {
    std::string passPhrase;
    // A given pass file decides alone: if it cannot be used the run ends here, without falling
    // back to the variable.
    if (passFile) {
        std::string error;
        std::optional<std::string> fromFile = ReadPassFile(*passFile, error);
        if (!fromFile) {
            err << Name(direction) << ": " << error << "\n";
            return kExitUnusable;
        }
        passPhrase = std::move(*fromFile);
    } else if (passVariable && !passVariable->empty()) {
        passPhrase = *passVariable;
    } else {
        err << Name(direction) << ": no pass phrase: give --pass-file FILE or set " << kPassVariable << "\n";
        return kExitUnusable;
    }

    const std::string input = ReadAll(in);
    const CipherResult<std::string> result = direction == CipherDirection::Encrypt
                                                 ? StringCipher::Encrypt(input, passPhrase)
                                                 : StringCipher::Decrypt(input, passPhrase);
    if (!result) {
        err << Name(direction) << ": " << result.Error() << "\n";
        return kExitFailed;
    }
    out << result.Value();
    // Buffered output may fail only when it is flushed, so the stream is tested after this.
    out.flush();
    if (!out) {
        err << Name(direction) << ": cannot write to standard output\n";
        return kExitFailed;
    }
    return 0;
}

} // namespace pv::app
