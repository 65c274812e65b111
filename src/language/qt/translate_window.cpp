#include "language/qt/translate_window.h"

#include <QComboBox>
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
