#pragma once
#include <iosfwd>
#include <optional>
#include <string>

namespace pv::app {

enum class CipherDirection { Encrypt, Decrypt };

/// `pvgame cipher encrypt|decrypt [--pass-file FILE]`: text on standard input becomes an envelope of
/// the string cipher on standard output, or the other way round, for the asset files and the server
/// documents. Both directions write exactly the data, no line end of their own. The pass phrase
/// comes from the first line of the pass file or else from PVGAME_CIPHER_PASS, never from the
/// command line, and is never printed. On any failure standard output stays empty and one line goes
/// to standard error.
class CipherCommand {
public:
    static constexpr const char* kPassVariable = "PVGAME_CIPHER_PASS";

    /// 0 done; 1 the input cannot be enciphered or deciphered (not UTF-8 text, a damaged envelope,
    /// a wrong pass phrase); 2 no pass phrase (no file given and the variable unset or empty, an
    /// unreadable or empty pass file). `passVariable` is the variable's value, absent when unset.
    static int Run(CipherDirection direction, const std::optional<std::string>& passFile,
                   const std::optional<std::string>& passVariable, std::istream& in, std::ostream& out,
                   std::ostream& err);
    /// The variable's value in this process's environment.
    static std::optional<std::string> PassVariable();

private:
    static std::optional<std::string> ReadPassFile(const std::string& path, std::string& error);
};

} // namespace pv::app
