#include "settings/QtSettingsStore.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "settings/IniValueText.h"

namespace {

QString Key(const std::string& section, const std::string& entry)
{
    return QString::fromStdString(section) + '/' + QString::fromStdString(entry);
}

}  // namespace

CQtSettingsStore::CQtSettingsStore()
    : m_settings(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, "Zentrik Inc.",
                                             "Vastaria"))
{
}

CQtSettingsStore::CQtSettingsStore(const QString& path)
    : m_settings(std::make_unique<QSettings>(path, QSettings::IniFormat))
{
}

bool CQtSettingsStore::IsReadable() const
{
    QFileInfo file(m_settings->fileName());
    if (file.exists() && !file.isReadable())
        return false;
    return m_settings->status() == QSettings::NoError;
}

bool CQtSettingsStore::Flush()
{
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

std::string CQtSettingsStore::GetProfileString(const std::string& section, const std::string& entry,
                                               const std::string& defaultText)
{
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
    QFile file(m_settings->fileName());
    QString text;
    QStringList parts;
    if (file.open(QIODevice::ReadOnly) && CIniValueText::Find(file.readAll(), key, text, parts) && parts == list)
        return text;
    return list.join(',');
}

int CQtSettingsStore::GetProfileInt(const std::string& section, const std::string& entry, int defaultValue)
{
    QVariant value = m_settings->value(Key(section, entry));
    int result = defaultValue;
    if (!value.isValid() || !ParseProfileInt(value.toString().toStdString(), result))
        return defaultValue;
    return result;
}

bool CQtSettingsStore::WriteProfileString(const std::string& section, const std::string& entry,
                                          const std::string& text)
{
    m_settings->setValue(Key(section, entry), QString::fromStdString(text));
    return true;
}

bool CQtSettingsStore::WriteProfileInt(const std::string& section, const std::string& entry, int value)
{
    m_settings->setValue(Key(section, entry), value);
    return true;
}
