/*
 * Keeps each file's bookmarks in a settings group of their own, named by a hash of the path.
 * Writing replaces the whole group, and reading accepts it only if the path stored inside matches.
 * Both sides must agree on the value names and on what a missing colour means.
 */
#include "frame/bookmark_store.h"

#include <QCryptographicHash>
#include <QSettings>

namespace norvia {

namespace {

const QString kPathValue = QStringLiteral("path");
const QString kMarksArray = QStringLiteral("marks");

QString groupOf(const QString& path)
{
    // The hash gives a name of 40 hex digits; the slashes of a raw path would be taken by
    // QSettings as nested groups.
    return QStringLiteral("bookmarks/") +
           QString::fromLatin1(QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex());
}

} // namespace

void writeBookmarks(QSettings& settings, const QString& path, const std::vector<Bookmark>& marks)
{
    // Clearing first leaves no remains of a longer list: after five marks, writing two would
    // otherwise keep the values of the other three.
    settings.remove(groupOf(path));
    if (marks.empty())
        return;
    settings.beginGroup(groupOf(path));
    settings.setValue(kPathValue, path);
    settings.beginWriteArray(kMarksArray, static_cast<int>(marks.size()));
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const Bookmark& m = marks[i];
        settings.setArrayIndex(static_cast<int>(i));
        settings.setValue(QStringLiteral("offset"), static_cast<qlonglong>(m.offset));
        settings.setValue(QStringLiteral("length"), static_cast<qlonglong>(m.length));
        settings.setValue(QStringLiteral("name"), QString::fromStdString(m.name));
        // The default colour is left out, and reading then keeps the colour a new Bookmark starts
        // with. Others are cut to 24 bits, the range the reader accepts.
        if (m.colour != Bookmark::kDefaultColour)
            settings.setValue(QStringLiteral("colour"), static_cast<qlonglong>(m.colour & 0xFFFFFFu));
    }
    settings.endArray();
    settings.endGroup();
}

std::vector<Bookmark> readBookmarks(QSettings& settings, const QString& path)
{
    std::vector<Bookmark> marks;
    settings.beginGroup(groupOf(path));
    if (settings.value(kPathValue).toString() == path) {
        const int count = settings.beginReadArray(kMarksArray);
        for (int i = 0; i < count; ++i) {
            settings.setArrayIndex(i);
            Bookmark m;
            // A missing value converts to 0, which is also a valid offset, so only these flags
            // tell the two apart.
            bool offsetRead = false;
            bool lengthRead = false;
            m.offset = settings.value(QStringLiteral("offset")).toLongLong(&offsetRead);
            m.length = settings.value(QStringLiteral("length")).toLongLong(&lengthRead);
            m.name = settings.value(QStringLiteral("name")).toString().toStdString();
            bool colourRead = false;
            const qlonglong colour = settings.value(QStringLiteral("colour")).toLongLong(&colourRead);
            // A missing or out-of-range colour does not cost the mark; it just keeps its initial
            // colour.
            if (colourRead && colour >= 0 && colour <= 0xFFFFFF)
                m.colour = static_cast<uint32_t>(colour);
            // A mark that does not read as one is left out.
            if (offsetRead && lengthRead)
                marks.push_back(m);
        }
        settings.endArray();
    }
    settings.endGroup();
    return marks;
}

} // namespace norvia
