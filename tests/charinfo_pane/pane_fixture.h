#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <gtest/gtest.h>

#include <memory>

#include "charinfo/pane/char_info_view.h"
#include "charinfo/pane/page_browser.h"

namespace norvia::testing_support {

/// Every link target of a document, in document order.
inline QStringList linksOf(const QTextDocument& document)
{
    QStringList links;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QString href = it.fragment().charFormat().anchorHref();
            if (!href.isEmpty())
                links.append(href);
        }
    return links;
}

/// The first line of the page: its heading.
inline QString headingOf(const QTextDocument& document)
{
    return document.begin().text();
}

/// Runs the event loop until `done` holds or `limitMs` passed; returns `done()`.
template <typename Done>
bool processUntil(Done done, int limitMs = 20000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < limitMs)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

/// Closes every popup menu on screen; returns whether there was one.
inline bool closeOpenMenus()
{
    bool found = false;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<QMenu*>(widget) && widget->isVisible()) {
            found = true;
            widget->close();
        }
    return found;
}

/// A character information view shown on the offscreen screen, 420 x 500 pixels.
class CharInfoFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        view = std::make_unique<CCharInfo>();
        view->resize(420, 500);
        view->show();
        QApplication::processEvents();
    }

    QTextDocument& page() const { return *view->browser().document(); }
    QString heading() const { return headingOf(page()); }
    QScrollBar& scrollBar() const { return *view->browser().verticalScrollBar(); }
    int historySize() const { return view->history().size(); }

    /// Types `text` into the address box and presses Go.
    void goTo(const QString& text)
    {
        view->addressBox().setText(text);
        view->go();
    }
    /// Appends the rest of a long page and lets its layout finish.
    void finishAndSettle()
    {
        view->finishPage();
        int last = -1;
        processUntil([&] {
            const int now = scrollBar().maximum();
            const bool same = now == last;
            last = now;
            return same;
        });
    }
    /// Clicks the first link of the page to `href` with the mouse; false when there is none.
    bool clickLink(const QString& href)
    {
        for (QTextBlock block = page().begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (fragment.charFormat().anchorHref() != href)
                    continue;
                QTextCursor at(&page());
                at.setPosition(fragment.position() + 1);
                view->browser().setTextCursor(at);
                view->browser().ensureCursorVisible();
                const QPoint point = view->browser().cursorRect(at).center() - QPoint(2, 0);
                QTest::mouseClick(view->browser().viewport(), Qt::LeftButton, Qt::NoModifier, point);
                return true;
            }
        return false;
    }
    /// Scrolls the page to `value`, which must be reachable.
    void scrollTo(int value)
    {
        ASSERT_TRUE(processUntil([&] { return scrollBar().maximum() >= value; }));
        scrollBar().setValue(value);
        ASSERT_EQ(scrollBar().value(), value);
    }

    std::unique_ptr<CCharInfo> view;
};

} // namespace norvia::testing_support
