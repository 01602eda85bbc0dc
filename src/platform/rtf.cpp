#include "platform/rtf.h"

#include "suite/files.h"

#include <QFontDatabase>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <charconv>
#include <set>

namespace QEXPGUI {
namespace {

constexpr std::string_view kSignature = "{\\rtf1\\";
constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

/// Groups that hold no text of the document.
constexpr std::string_view kHiddenGroups[] = {"fonttbl", "colortbl", "stylesheet", "info", "pict", "object", "fldinst"};

constexpr std::pair<std::string_view, char16_t> kCharacterWords[] = {
    {"par", u'\n'},   {"line", u'\n'},  {"tab", u'\t'},   {"emdash", u'—'},    {"endash", u'–'},
    {"bullet", u'•'}, {"lquote", u'‘'}, {"rquote", u'’'}, {"ldblquote", u'“'}, {"rdblquote", u'”'}};

/// Code page 1252 differs from Unicode only in these 32 places.
QChar FromCodePage(unsigned char byte)
{
    constexpr std::u16string_view from0x80 = u"€?‚ƒ„…†‡ˆ‰Š‹Œ?Ž??‘’“”•–—˜™š›œ?žŸ";
    return byte >= 0x80 && byte < 0xA0 ? from0x80[byte - 0x80] : char16_t{byte};
}

/// The length of the group that `text` starts with; 0 when it is never closed.
std::size_t GroupLength(std::string_view text)
{
    for (std::size_t at = 0, depth = 0; at < text.size(); ++at) {
        if (text[at] == '\\')
            ++at;
        else if (text[at] == '{')
            ++depth;
        else if (text[at] == '}' && --depth == 0)
            return at + 1;
    }
    return 0;
}

/// Reads one group whose braces are balanced.
class Reader {
public:
    Reader(std::string_view group, QTextCursor& cursor) : m_rest(group), m_cursor(cursor) {}

    void Read()
    {
        while (!m_rest.empty()) {
            const char next = Take(1).front();
            if (next == '\\') {
                ReadControl();
            } else if (next == '{') {
                m_states.push_back(m_states.back());
            } else if (next == '}' && m_states.size() > 1) {
                Flush();
                m_states.pop_back();
            } else if (next != '\r' && next != '\n') {
                ReadText(next);
            }
        }
    }

private:
    struct State {
        QTextCharFormat format;
        bool hidden = false;
        bool fontTable = false;
        int substitutes = 1; ///< How many characters follow each \u for readers that do not know it.
    };

    std::string_view Take(std::size_t count)
    {
        const std::string_view taken = m_rest.substr(0, count);
        m_rest.remove_prefix(taken.size());
        return taken;
    }

    // RTF is ASCII, but a caller who puts a name into its text leaves that in UTF-8.
    void ReadText(char first)
    {
        std::string bytes(1, first);
        while (!m_rest.empty() && (m_rest.front() & 0xC0) == 0x80)
            bytes += Take(1);
        Put(Qs(bytes));
    }

    void ReadControl()
    {
        const std::string_view word = Take(m_rest.find_first_not_of(kLetters));
        if (word.empty())
            return ReadSymbol(Take(1));
        int number = 1;
        Take(std::from_chars(m_rest.data(), m_rest.data() + m_rest.size(), number).ptr - m_rest.data());
        if (m_rest.starts_with(' '))
            Take(1);
        Apply(word, number);
    }

    void ReadSymbol(std::string_view symbol)
    {
        if (symbol == "*")
            m_states.back().hidden = true;
        else if (symbol == "'")
            Put(FromCodePage(FromHex(Take(2)).value_or("?")[0]));
        else if (symbol == "~")
            Put(" ");
        else if (symbol == "\\" || symbol == "{" || symbol == "}" || symbol == "\n")
            Put(Qs(symbol));
    }

    void Apply(std::string_view word, int number)
    {
        Flush();
        State& state = m_states.back();
        const auto character = std::ranges::find(kCharacterWords, word, [](auto& entry) { return entry.first; });
        if (character != std::end(kCharacterWords)) {
            Put(QChar(character->second));
        } else if (word == "u") {
            Put(QChar(static_cast<char16_t>(number)));
            m_toSkip = state.substitutes;
        } else if (word == "uc") {
            state.substitutes = number;
        } else if (word == "b") {
            state.format.setFontWeight(number ? QFont::Bold : QFont::Normal);
        } else if (word == "i") {
            state.format.setFontItalic(number);
        } else if (word == "ul" || word == "ulnone") {
            state.format.setFontUnderline(number && word == "ul");
        } else if (word == "plain") {
            state.format = {};
        } else if (word == "f" && state.fontTable) {
            m_definedFont = number;
        } else if (word == "fmodern" && state.fontTable) {
            m_fixedFonts.insert(m_definedFont);
        } else if (word == "f") {
            // Only the family matters here, and only that of fixed width, in which l, I and | can be told apart.
            const bool fixed = m_fixedFonts.contains(number);
            state.format.setFontFixedPitch(fixed);
            state.format.setFontFamilies(fixed ? QFontDatabase::systemFont(QFontDatabase::FixedFont).families()
                                               : QStringList());
        } else if (std::ranges::count(kHiddenGroups, word)) {
            state.hidden = true;
            state.fontTable = word == "fonttbl";
        }
    }

    void Put(const QString& character)
    {
        if (m_toSkip > 0)
            --m_toSkip;
        else if (!m_states.back().hidden)
            m_pending += character;
    }

    void Flush() { m_cursor.insertText(std::exchange(m_pending, {}), m_states.back().format); }

    std::string_view m_rest;
    QTextCursor& m_cursor;
    std::vector<State> m_states{1};
    QString m_pending;
    int m_toSkip = 0;
    int m_definedFont = 0;
    std::set<int> m_fixedFonts;
};

/// RTF is ASCII: the rest goes as Unicode escapes.
void AppendEscaped(Secret& rtf, std::string_view text)
{
    QString units = Qs(text);
    for (QChar& unit : units) {
        const char16_t code = std::exchange(unit, QChar()).unicode(); // Leaves no copy behind.
        const char ascii = static_cast<char>(code);
        if (code == '\n') {
            rtf.Append("\\par\n");
        } else if (code == '\t') {
            rtf.Append("\\tab ");
        } else if (code >= ' ' && code < 0x7F) {
            rtf.Append(ascii == '\\' || ascii == '{' || ascii == '}' ? "\\" : "");
            rtf.Append({&ascii, 1});
        } else if (code != '\r') {
            rtf.Append(Format("\\u%d?", static_cast<std::int16_t>(code)));
        }
    }
}

} // namespace

void ReadRichText(std::string_view text, QTextDocument& document)
{
    const std::size_t start = text.find(kSignature);
    const std::size_t length = start == text.npos ? 0 : GroupLength(text.substr(start));
    document.setPlainText(Qs(length == 0 ? text : text.substr(0, start)));
    if (length == 0)
        return;
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    Reader(text.substr(start, length), cursor).Read();
    cursor.insertText(Qs(text.substr(start + length)), {});
}

std::string PlainTextOf(std::string_view text)
{
    QTextDocument document;
    ReadRichText(text, document);
    return Utf8(document.toPlainText());
}

Secret ToRichText(std::string_view text)
{
    Secret rtf("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Helvetica;}}\\uc1\\f0\\fs20\n");
    AppendEscaped(rtf, text);
    rtf.Append("}");
    return rtf;
}

Secret FixedWidthRichText(std::string_view text)
{
    Secret rtf("{\\rtf1\\ansi\\uc1{\\fonttbl{\\f1\\fmodern Monospace;}}\\f1 ");
    AppendEscaped(rtf, text);
    rtf.Append("}");
    return rtf;
}

bool SaveAsRichText(TLSOwner* owner, const fs::path& path, std::string_view text)
{
    return TLSFile::WriteFile(owner, path, ToRichText(text).View());
}

} // namespace QEXPGUI
