#include "settings/QtSettingsStore.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include "settings/IniValueText.h"

namespace {

QString Key(const std::string& section, const std::string& entry)
{
    return QString::fromStdString(section) + '/' + QString::fromStdString(entry);
}

}  // namespace

CQtSettingsStore::CQtSettingsStore() : CQtSettingsStore(UserFilePath(), true) {}

CQtSettingsStore::CQtSettingsStore(const QString& path) : CQtSettingsStore(path, false) {}

CQtSettingsStore::CQtSettingsStore(const QString& path, bool userScope) : m_path(path)
{
    // A folder is no file QSettings waits on; it fails to write at exit, when
    // the caller says so.
    const QFileInfo file(path);
    if (file.exists() && !file.isFile() && !file.isDir()) {
        m_leftAlone = LeftAlone::kNotARegularFile;
        return;
    }
    m_settings = userScope ? std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, "Zentrik Inc.",
                                                         "Vastaria")
                           : std::make_unique<QSettings>(path, QSettings::IniFormat);
    m_path = m_settings->fileName();
    if (m_settings->status() == QSettings::FormatError)
        m_leftAlone = LeftAlone::kNotSettings;
}

QString CQtSettingsStore::UserFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Zentrik Inc./Vastaria.ini";
}

bool CQtSettingsStore::IsReadable() const
{
    if (!m_settings)
        return false;
    QFileInfo file(m_path);
    if (file.exists() && !file.isReadable())
        return false;
    return m_settings->status() == QSettings::NoError;
}

bool CQtSettingsStore::Flush()
{
    if (m_leftAlone != LeftAlone::kNo)
        return true;
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

std::string CQtSettingsStore::GetProfileString(const std::string& section, const std::string& entry,
                                               const std::string& defaultText)
{
    if (m_session.Contains(section, entry) || !m_settings)
        return m_session.GetProfileString(section, entry, defaultText);
    const QString key = Key(section, entry);
    QVariant value = m_settings->value(key);
    if (!value.isValid())
        return defaultText;
    // An unquoted comma in a hand-edited file makes QSettings read a list.
    if (value.typeId() == QMetaType::QStringList || value.typeId() == QMetaType::QVariantList)
        return ListedValueText(key, value.toStringList()).toStdString();
    return value.toString().toStdString();
}

QString CQtSettingsStore::ListedValueText(const QString& key, const QStringList& list) const
{
    // The list has lost the blanks beside the commas; the file still has
    // them. Its text counts only where it is the value QSettings read: the
    // file may have changed since, or the value may come from a fallback file.
    QFile file(m_path);
    QString text;
    QStringList parts;
    // Checked again: what has become a FIFO since the start would block the open.
    if (QFileInfo(m_path).isFile() && file.open(QIODevice::ReadOnly) && CIniValueText::Find(file.readAll(), key, text, parts) && parts == list)
        return text;
    return list.join(',');
}

int CQtSettingsStore::GetProfileInt(const std::string& section, const std::string& entry, int defaultValue)
{
    if (m_session.Contains(section, entry) || !m_settings)
        return m_session.GetProfileInt(section, entry, defaultValue);
    QVariant value = m_settings->value(Key(section, entry));
    int result = defaultValue;
    if (!value.isValid() || !ParseProfileInt(value.toString().toStdString(), result))
        return defaultValue;
    return result;
}

bool CQtSettingsStore::WriteProfileString(const std::string& section, const std::string& entry,
                                          const std::string& text)
{
    if (m_leftAlone != LeftAlone::kNo)
        return m_session.WriteProfileString(section, entry, text);
    m_settings->setValue(Key(section, entry), QString::fromStdString(text));
    return true;
}

bool CQtSettingsStore::WriteProfileInt(const std::string& section, const std::string& entry, int value)
{
    if (m_leftAlone != LeftAlone::kNo)
        return m_session.WriteProfileInt(section, entry, value);
    m_settings->setValue(Key(section, entry), value);
    return true;
}
