#include "settings/IniValueText.h"

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// One logical line: [begin, end) of the file's bytes, and where its first
// '=' outside quotes stands (-1: none).
struct CIniLine {
    qsizetype begin = 0, end = 0, equals = -1;
};

// The line from pos on, cut as QSettings cuts it: it ends at a line break
// outside quotes or at a ';' outside quotes (a comment, which is a line of
// its own); a backslash takes the next character with it, so a backslash
// before a line break continues the line. False at the end of the file.
bool NextLine(QByteArrayView data, qsizetype& pos, CIniLine& line)
{
    const qsizetype size = data.size();
    qsizetype start = pos;
    while (start < size && IsSpace(data[start]))
        ++start;
    bool inQuotes = false;
    line.equals = -1;
    qsizetype i = start;
    while (i < size) {
        const char ch = data[i++];
        if (ch == '=') {
            if (!inQuotes && line.equals < 0)
                line.equals = i - 1;
        } else if (ch == '\n' || ch == '\r') {
            if (i == start + 1)
                ++start;
            else if (!inQuotes) {
                --i;
                break;
            }
        } else if (ch == '\\') {
            if (i < size) {
                const char escaped = data[i++];
                if (i < size && ((escaped == '\n' && data[i] == '\r') || (escaped == '\r' && data[i] == '\n')))
                    ++i;
            }
        } else if (ch == '"') {
            inQuotes = !inQuotes;
        } else if (ch == ';') {
            if (i == start + 1) {
                while (i < size && data[i] != '\n' && data[i] != '\r')
                    ++i;
                while (i < size && IsSpace(data[i]))
                    ++i;
                start = i;
            } else if (!inQuotes) {
                --i;
                break;
            }
        }
    }
    pos = i;
    line.begin = start;
    line.end = i;
    return i > start;
}

// Appends the character of the escape whose backslash stands before raw[i];
// returns the index after the escape.
qsizetype AppendEscape(QByteArrayView raw, qsizetype i, QString& out)
{
    static const char kCodes[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},  {'r', '\r'}, {'t', '\t'},
                                     {'v', '\v'}, {'"', '"'},  {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    if (i >= raw.size())
        return i;
    const char ch = raw[i++];
    for (const auto& code : kCodes)
        if (ch == code[0]) {
            out += QLatin1Char(code[1]);
            return i;
        }
    char16_t value = 0;
    if (ch == 'x') {
        if (i >= raw.size() || HexDigit(raw[i]) < 0)
            return i;
        for (; i < raw.size() && HexDigit(raw[i]) >= 0; ++i)
            value = char16_t(value << 4 | HexDigit(raw[i]));
        out += QChar(value);
    } else if (ch >= '0' && ch <= '7') {
        value = char16_t(ch - '0');
        for (; i < raw.size() && raw[i] >= '0' && raw[i] <= '7'; ++i)
            value = char16_t(value << 3 | (raw[i] - '0'));
        out += QChar(value);
    } else if ((ch == '\n' || ch == '\r') && i < raw.size() && (raw[i] == '\n' || raw[i] == '\r') && raw[i] != ch) {
        ++i;  // a continued line ends in two break characters; both go
    }
    // Any other escaped character goes, as QSettings drops it.
    return i;
}


// A section or key name as QSettings writes it: '\\' for '/', %XX and %UXXXX
// for other characters.
QString UnescapeKey(QByteArrayView key)
{
    const QString decoded = QString::fromUtf8(key);
    QString result;
    for (qsizetype i = 0; i < decoded.size();) {
        const QChar ch = decoded[i];
        if (ch == u'\\') {
            result += u'/';
            ++i;
            continue;
        }
        if (ch != u'%' || i == decoded.size() - 1) {
            result += ch;
            ++i;
            continue;
        }
        // %XX, or %UXXXX for a character beyond Latin-1.
        const bool wide = decoded[i + 1] == u'U';
        const qsizetype first = wide ? i + 2 : i + 1, digits = wide ? 4 : 2;
        bool ok = false;
        const ushort value = first + digits <= decoded.size()
                                 ? QStringView(decoded).sliced(first, digits).toUShort(&ok, 16)
                                 : 0;
        if (!ok) {
            result += u'%';
            ++i;
            continue;
        }
        result += QChar(value);
        i = first + digits;
    }
    return result;
}

// The section a "[...]" line opens, as the prefix of its keys ("Name/"; the
// general section has none).
QString SectionPrefix(QByteArrayView header)
{
    qsizetype close = header.indexOf(']');
    if (close < 0)
        close = header.size();
    const QByteArrayView name = header.sliced(1, close - 1).trimmed();
    if (name.compare("general", Qt::CaseInsensitive) == 0)
        return QString();
    if (name.compare("%general", Qt::CaseInsensitive) == 0)
        return QString::fromLatin1(name.sliced(1)) + u'/';
    return UnescapeKey(name) + u'/';
}

// QSettings writes a text that starts with '@' with a second one.
QString WithoutAtEscape(const QString& text)
{
    return text.startsWith(QLatin1String("@@")) ? text.sliced(1) : text;
}

}  // namespace

bool CIniValueText::Find(const QByteArray& file, const QString& key, QString& text, QStringList& parts)
{
    const QByteArrayView data(file);
    QString section;
    bool found = false;
    qsizetype pos = 0;
    CIniLine line;
    while (NextLine(data, pos, line)) {
        if (data[line.begin] == '[') {
            section = SectionPrefix(data.sliced(line.begin, line.end - line.begin));
            continue;
        }
        if (line.equals < 0)
            continue;
        qsizetype keyEnd = line.equals;
        while (keyEnd > line.begin && (data[keyEnd - 1] == ' ' || data[keyEnd - 1] == '\t'))
            --keyEnd;
        if (section + UnescapeKey(data.sliced(line.begin, keyEnd - line.begin)) != key)
            continue;
        // A key given twice counts with its last value, as in QSettings.
        const QByteArrayView raw = data.sliced(line.equals + 1, line.end - line.equals - 1);
        text = WithoutAtEscape(Unescape(raw, false).front());
        parts = Unescape(raw, true);
        for (QString& part : parts)
            part = WithoutAtEscape(part);
        found = true;
    }
    return found;
}

QStringList CIniValueText::Unescape(QByteArrayView raw, bool splitAtCommas)
{
    QStringList items;
    QString current;
    bool inQuotes = false, quoted = false;
    qsizetype i = 0;
    qsizetype chopLimit = 0;  // trailing blanks before this index are escaped or quoted: they stay
    auto skipBlanks = [&] {
        while (i < raw.size() && (raw[i] == ' ' || raw[i] == '\t'))
            ++i;
        chopLimit = current.size();
    };
    auto chopBlanks = [&] {
        while (!quoted && current.size() > chopLimit && IsBlank(current.back()))
            current.chop(1);
    };
    skipBlanks();
    while (i < raw.size()) {
        const char ch = raw[i];
        if (ch == '\\') {
            i = AppendEscape(raw, i + 1, current);
            chopLimit = current.size();
        } else if (ch == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes)
                skipBlanks();
        } else if (ch == ',' && splitAtCommas && !inQuotes) {
            chopBlanks();
            items.append(current);
            current.clear();
            quoted = false;
            ++i;
            skipBlanks();
        } else {
            qsizetype j = i + 1;
            while (j < raw.size() && raw[j] != '\\' && raw[j] != '"' && raw[j] != ',')
                ++j;
            current += QString::fromUtf8(raw.sliced(i, j - i));
            i = j;
        }
    }
    chopBlanks();
    items.append(current);
    return items;
}
