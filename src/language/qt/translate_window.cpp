#include "language/qt/translate_window.h"

#include <QComboBox>
#include <QLabel>
#include <QMetaProperty>
#include <QString>
#include <QWidget>

#include "language/language_table.h"

namespace norvia {

namespace {

QString translated(const QString& key)
{
    return QString::fromStdU16String(languageText(key.toStdString()));
}

/// Translates the widget's own QString property `name` when it has a writable one.
void translateProperty(QWidget* widget, const char* name)
{
    // The meta-object lets one function serve unrelated widget classes; a class without the
    // property gives index -1.
    const QMetaObject* meta = widget->metaObject();
    const int index = meta->indexOfProperty(name);
    if (index < 0)
        return;
    const QMetaProperty property = meta->property(index);
    if (!property.isWritable() || property.metaType().id() != QMetaType::QString)
        return;
    const QString text = property.read(widget).toString();
    if (!text.isEmpty())
        property.write(widget, translated(text));
}

/// The text of a label as it is read out: without the mnemonic marks.
QString withoutMnemonics(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        out.append(text[i]);
    }
    return out;
}

/// A control that a label names but that has no name of its own takes the label's text: not
/// every kind of control asks its label for a name.
void nameBuddy(QWidget* widget)
{
    auto* label = qobject_cast<QLabel*>(widget);
    QWidget* buddy = label ? label->buddy() : nullptr;
    if (buddy && buddy->accessibleName().isEmpty())
        buddy->setAccessibleName(withoutMnemonics(label->text()));
}

} // namespace

void translateWindow(QWidget* window)
{
    if (!window)
        return;
    if (!window->windowTitle().isEmpty())
        window->setWindowTitle(translated(window->windowTitle()));
    translateProperty(window, "text");
    translateProperty(window, "title");
    translateProperty(window, "accessibleName");
    nameBuddy(window);
    for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        translateWindow(child);
}

void translateComboBox(QComboBox* combo)
{
    if (!combo)
        return;
    for (int i = 0; i < combo->count(); ++i)
        combo->setItemText(i, translated(combo->itemText(i)));
}

} // namespace norvia
