#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Reads one value of a settings file in the INI dialect that QSettings writes,
// straight from the file's bytes. QSettings reads a value with an unquoted
// comma as a list and drops the blanks around each comma, so a recent file
// "/tmp/hello, world.bmp" written by hand would come back as two items; here
// the comma is an ordinary character and the text comes back as it stands.
// Everything else (sections, %-escaped keys, quotes, backslash escapes,
// comments, continued lines, leading and trailing blanks) reads as QSettings
// reads it, so a caller can check the result against QSettings' own.
class CIniValueText {
public:
    // The last value of key ("Section/Entry", as QSettings names it) in the
    // file's bytes. text: the value with unquoted commas kept; parts: the list
    // QSettings makes of the same value (one item when it has no unquoted
    // comma). False when the file has no such key.
    static bool Find(const QByteArray& file, const QString& key, QString& text, QStringList& parts);

    // The text of a raw value (the bytes after '='), unescaped as QSettings
    // unescapes it; with splitAtCommas, split at unquoted commas as QSettings
    // splits it, else one item with the commas and their blanks kept.
    static QStringList Unescape(QByteArrayView raw, bool splitAtCommas);
};
