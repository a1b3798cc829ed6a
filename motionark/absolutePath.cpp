/*
 * Turns a path into absolute parts under Posix or Windows rules. partsOf handles Posix itself and
 * hands Windows paths to windowsParts. windowsParts takes share paths through shareParts and reads
 * drive paths directly. Any other Windows path counts from the working folder, which is parsed by
 * a recursive call. appendParts does all the cutting, and folderOf joins a prefix of the parts
 * back into a folder.
 */
#include "absolutePath.h"

#include <cctype>

namespace absolutePath {

namespace {

using Parts = std::vector<std::string>;

bool isSeparator(char c, Rules rules) {
    return c == '/' || (rules == Rules::Windows && c == '\\');
}

// Appends the parts of text, cut at the separators; empty and "." parts are dropped.
void appendParts(const std::string& text, Rules rules, Parts& parts) {
    std::string part;
    // The loop runs one step past the end, so the last part is stored even without a separator
    // after it: "a//./b" gives "a", "b".
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isSeparator(text[i], rules)) {
            part += text[i];
            continue;
        }
        if (!part.empty() && part != ".")
            parts.push_back(part);
        part.clear();
    }
}

bool isDriveLetter(const std::string& path) {
    return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) != 0 &&
           path[1] == ':';
}

// A share path: "//server/share" and what follows; the server and the share form the root.
// "//?/..." and "//./..." name devices and extended paths, which the host never gives.
Parts shareParts(const std::string& path, std::string& reason) {
    std::size_t serverEnd = 2;
    while (serverEnd < path.size() && !isSeparator(path[serverEnd], Rules::Windows))
        ++serverEnd;
    const std::string server = path.substr(2, serverEnd - 2);
    Parts raw;
    appendParts(path.substr(serverEnd), Rules::Windows, raw);
    // "//server" alone, or "//server/..", leaves no share, so it fails.
    if (server.empty() || server == "?" || server == "." || raw.empty() || raw[0] == "..") {
        reason = "it names no share";
        return {};
    }
    // The root is rebuilt with "/" whatever separators the path used: "\\srv\sh\x" gives
    // "//srv/sh", "x".
    Parts parts{"//" + server + "/" + raw[0]};
    parts.insert(parts.end(), raw.begin() + 1, raw.end());
    return parts;
}

Parts windowsParts(const std::string& path, const std::string& workingFolder, std::string& reason) {
    if (path.size() >= 2 && isSeparator(path[0], Rules::Windows) &&
        isSeparator(path[1], Rules::Windows))
        return shareParts(path, reason);
    if (isDriveLetter(path) && path.size() > 2 && isSeparator(path[2], Rules::Windows)) {
        Parts parts{
            std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])))) +
            ":"};
        appendParts(path.substr(3), Rules::Windows, parts);
        return parts;
    }
    // The rest count from the working folder: the whole of it, or only its drive or share.
    std::string ignored;
    // The inner call gets an empty working folder, so a relative working folder such as "C:rel"
    // yields no base and the recursion stops after one level.
    Parts base = workingFolder.empty() || !(isDriveLetter(workingFolder) ||
                                            isSeparator(workingFolder[0], Rules::Windows))
                     ? Parts()
                     : windowsParts(workingFolder, std::string(), ignored);
    if (base.empty()) {
        reason = "the working folder cannot be told";
        return {};
    }
    std::string rest = path;
    if (isDriveLetter(path)) {
        std::string drive(1, static_cast<char>(std::toupper(static_cast<unsigned char>(path[0]))));
        if (base[0] != drive + ":") {
            reason = "it counts from another drive's working folder";
            return {};
        }
        // With base "C:", "a", the path "C:x" leaves rest "x", giving "C:", "a", "x".
        rest = path.substr(2);
    } else if (!path.empty() && isSeparator(path[0], Rules::Windows)) {
        // A path like "/x" keeps only the working folder's drive or share: "C:", "a" becomes "C:",
        // "x".
        base.resize(1);
    }
    appendParts(rest, Rules::Windows, base);
    return base;
}

} // namespace

std::vector<std::string> partsOf(const std::string& path, const std::string& workingFolder,
                                 Rules rules, std::string& reason) {
    reason.clear();
    if (rules == Rules::Windows)
        return windowsParts(path, workingFolder, reason);
    // The Posix root "" is put in by hand, because appendParts drops empty parts.
    Parts parts{""};
    if (path.empty() || path[0] != '/') {
        if (workingFolder.empty() || workingFolder[0] != '/') {
            reason = "the working folder cannot be told";
            return {};
        }
        appendParts(workingFolder, rules, parts);
    }
    appendParts(path, rules, parts);
    return parts;
}

std::string folderOf(const std::vector<std::string>& parts, std::size_t count) {
    std::string folder;
    // A count past the end stops at the last part, and 0 gives "". Parts "", "a", "b" with count 2
    // give "/a/".
    for (std::size_t i = 0; i < count && i < parts.size(); ++i)
        folder += parts[i] + "/";
    return folder;
}

} // namespace absolutePath
