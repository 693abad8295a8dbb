// SPDX-License-Identifier: MIT
// The text boxes' context menus: item for item Qt's standard menus, each item doing what Qt's does,
// and opened without fetching the clipboard's text (a large clipboard made every opening slow).
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QUrl>
#include <memory>

#include "Memo.h"
#include "MemoPairs.h"
#include "TextMenu.h"
#include "Vardin1.h"
#include "WindowFixture.h"

namespace {

// What the clipboard holds for a case.
enum class Clip { Nothing, Text, Html, Urls, Image };

// The clipboard takes ownership of the data passed to setMimeData, so only the Nothing case, which
// passes none, deletes it here.
void SetClipboard(Clip clip) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    auto* data = new QMimeData;
    switch (clip) {
        case Clip::Nothing:
            delete data;
            clipboard->clear();
            return;
        case Clip::Text: data->setText(QStringLiteral("7.5k")); break;
        case Clip::Html: data->setHtml(QStringLiteral("<b>2k</b>")); break;
        case Clip::Urls: data->setUrls({QUrl(QStringLiteral("file:///tmp/pairs.csv"))}); break;
        case Clip::Image: data->setImageData(QImage(4, 4, QImage::Format_RGB32)); break;
    }
    clipboard->setMimeData(data);
}

// Offers text, and counts every request for its data: the text is fetched only through those.
class CountingMime : public QMimeData {
public:
    // The counter belongs to the caller and is only incremented through this pointer.
    explicit CountingMime(int* fetches) : fetches_(fetches) {}
    QStringList formats() const override { return {QStringLiteral("text/plain")}; }
    // Answers from the list of formats without touching retrieveData, so code that only asks what
    // is on offer leaves the count at zero.
    bool hasFormat(const QString& format) const override { return formats().contains(format); }

protected:
    // QMimeData's accessors, text() among them, get their content through this override. It is
    // const, which is why the count sits behind a pointer.
    QVariant retrieveData(const QString& format, QMetaType type) const override {
        ++*fetches_;
        return format == QLatin1String("text/plain") ? QVariant(QByteArray("7"))
                                                     : QMimeData::retrieveData(format, type);
    }

private:
    int* fetches_;
};

// A menu as the user sees it: each entry's label, enabled state, icon, name and separators.
QStringList Entries(const QMenu* menu) {
    QStringList entries;
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator()) {
            entries << QStringLiteral("---");
            continue;
        }
        // An enabled Copy entry with an icon might read "&Copy\tCtrl+C [on] icon #edit-copy". This
        // form of arg() replaces all markers in one pass, so a percent sign in a label is not
        // taken for a marker.
        entries << QStringLiteral("%1 [%2]%3%4%5")
                       .arg(action->text(), action->isEnabled() ? "on" : "off",
                            action->icon().isNull() ? "" : " icon",
                            action->menu() != nullptr ? " submenu" : "",
                            action->objectName().isEmpty() ? QString() : " #" + action->objectName());
    }
    return entries;
}

// Compares only the part before the tab, so "&Paste\tCtrl+V" is found as "&Paste". The ampersand
// belongs to the label. Returns the first match, or null when the menu has no such entry.
QAction* Entry(const QMenu* menu, const QString& label) {
    for (QAction* action : menu->actions())
        if (action->text().section(QLatin1Char('\t'), 0, 0) == label) return action;
    return nullptr;
}

// A line edit in a given state; both menus are built from two such boxes.
enum class Box { Empty, Text, PartSelected, AllSelected, Edited, Undone, ReadOnly, Password };

void Prepare(QLineEdit& edit, Box box) {
    if (box == Box::Empty) return;
    // The text has to come first: setText clears the selection and the undo history that the cases
    // below set up.
    edit.setText(QStringLiteral("12.5k"));
    switch (box) {
        // Selects "2.5", three characters from index 1.
        case Box::PartSelected: edit.setSelection(1, 3); break;
        case Box::AllSelected: edit.selectAll(); break;
        case Box::Edited:
            // Gives "12.5kx" with an undo step, then selects "12", so the undo and the selection
            // entries are both enabled.
            edit.setCursorPosition(5);
            edit.insert(QStringLiteral("x"));
            edit.setSelection(0, 2);
            break;
        case Box::Undone:
            // The text ends as "12.5k" again, but now with a redo step available.
            edit.insert(QStringLiteral("x"));
            edit.undo();
            break;
        case Box::ReadOnly:
            edit.setReadOnly(true);
            edit.setSelection(0, 2);
            break;
        case Box::Password:
            edit.setEchoMode(QLineEdit::Password);
            edit.setSelection(0, 2);
            break;
        default: break;
    }
}

// What a menu entry can change, in the box and on the clipboard, gathered so that the outcomes of
// two menus can be compared as one value.
struct EditState {
    QString text;
    int cursor;
    QString selected;
    bool undo;
    bool redo;
    QString clipboard;
    bool operator==(const EditState& o) const {
        return text == o.text && cursor == o.cursor && selected == o.selected && undo == o.undo &&
               redo == o.redo && clipboard == o.clipboard;
    }
};

EditState StateOf(const QLineEdit& edit) {
    return {edit.text(),
            edit.cursorPosition(),
            edit.selectedText(),
            edit.isUndoAvailable(),
            edit.isRedoAvailable(),
            QGuiApplication::clipboard()->text()};
}

QString Describe(const EditState& s) {
    return QStringLiteral("text %1, cursor %2, selected %3, undo %4, redo %5, clipboard %6")
        .arg(s.text)
        .arg(s.cursor)
        .arg(s.selected)
        .arg(s.undo)
        .arg(s.redo)
        .arg(s.clipboard);
}

// Gives 8 x 5 = 40 rows with clipboards, named like "part selected, html", or 8 rows that all use
// the text clipboard.
void AddBoxRows(bool withClipboards) {
    const std::pair<const char*, Box> boxes[] = {{"empty", Box::Empty},
                                                 {"text", Box::Text},
                                                 {"part selected", Box::PartSelected},
                                                 {"all selected", Box::AllSelected},
                                                 {"edited", Box::Edited},
                                                 {"undone", Box::Undone},
                                                 {"read-only", Box::ReadOnly},
                                                 {"password", Box::Password}};
    const std::pair<const char*, Clip> clips[] = {{"no clipboard", Clip::Nothing},
                                                  {"text", Clip::Text},
                                                  {"html", Clip::Html},
                                                  {"urls", Clip::Urls},
                                                  {"image", Clip::Image}};
    for (const auto& [boxName, box] : boxes) {
        if (!withClipboards) {
            QTest::addRow("%s", boxName) << box << Clip::Text;
            continue;
        }
        for (const auto& [clipName, clip] : clips) QTest::addRow("%s, %s", boxName, clipName) << box << clip;
    }
}

}  // namespace

// Builds Qt's menu and the program's menu for boxes in the same state and compares them, first by
// their entries and then by what triggering each entry does. A last test opens the menus of the
// real window's text boxes with a CountingMime on the clipboard, to show that opening them asks
// only for formats.
class TextMenuTest : public WindowFixture {
    Q_OBJECT

private slots:
    // Qt Test calls a single cleanup slot by name after each row, so the fixture's own has to be
    // called from here.
    void cleanup() {
        QGuiApplication::clipboard()->clear();
        WindowFixture::cleanup();
    }

    // Item for item the menu that QLineEdit makes itself, in every state of the box and the clipboard.
    void lineEditMenuIsQts_data() {
        QTest::addColumn<Box>("box");
        QTest::addColumn<Clip>("clip");
        AddBoxRows(true);
    }
    void lineEditMenuIsQts() {
        QFETCH(Box, box);
        QFETCH(Clip, clip);
        // Comes before the menus are made, because entries such as Paste get their enabled state
        // from the clipboard at that time.
        SetClipboard(clip);
        QLineEdit edit;
        Prepare(edit, box);
        // Both menus are declared after edit and so are destroyed before it. The box is the menu's
        // parent and would otherwise delete it a second time.
        const std::unique_ptr<QMenu> qts(edit.createStandardContextMenu());
        const std::unique_ptr<QMenu> ours(TextMenu::ForLineEdit(&edit));
        QCOMPARE(Entries(ours.get()), Entries(qts.get()));
        QCOMPARE(ours->objectName(), qts->objectName());
        QCOMPARE(ours->parent(), &edit);
    }

    // Each entry does to the box and the clipboard what the same entry of Qt's menu does.
    void lineEditEntriesActAsQts_data() {
        QTest::addColumn<Box>("box");
        // AddBoxRows streams a box and a clipboard into every row, so both columns must exist
        // although the test fetches only the box.
        QTest::addColumn<Clip>("clip");
        AddBoxRows(false);
    }
    void lineEditEntriesActAsQts() {
        QFETCH(Box, box);
        // The probe only supplies the labels. It is never triggered, so its menu stays valid for
        // the whole loop.
        QLineEdit probe;
        Prepare(probe, box);
        const std::unique_ptr<QMenu> labels(TextMenu::ForLineEdit(&probe));
        for (const QAction* entry : labels->actions()) {
            if (entry->isSeparator() || !entry->isEnabled()) continue;
            const QString label = entry->text().section(QLatin1Char('\t'), 0, 0);
            EditState after[2];
            // Round 0 uses Qt's menu, round 1 the program's. Each round gets a new box and a new
            // clipboard, since an entry like Cut changes both.
            for (int k = 0; k < 2; ++k) {
                SetClipboard(Clip::Text);
                QLineEdit edit;
                Prepare(edit, box);
                const std::unique_ptr<QMenu> menu(k == 0 ? edit.createStandardContextMenu()
                                                         : TextMenu::ForLineEdit(&edit));
                QAction* action = Entry(menu.get(), label);
                QVERIFY2(action != nullptr, qPrintable(label));
                action->trigger();
                after[k] = StateOf(edit);
            }
            // The message carries the label and both states, so a failure shows which entry
            // differed and in what.
            QVERIFY2(after[1] == after[0],
                     qPrintable(label + ": " + Describe(after[1]) + " vs Qt's " + Describe(after[0])));
        }
    }

    // The memo's menu is QPlainTextEdit's, its Paste enabled by the same clipboards.
    void memoMenuIsQts_data() {
        QTest::addColumn<bool>("selection");
        QTest::addColumn<Clip>("clip");
        const std::pair<const char*, Clip> clips[] = {{"no clipboard", Clip::Nothing},
                                                      {"text", Clip::Text},
                                                      {"html", Clip::Html},
                                                      {"urls", Clip::Urls},
                                                      {"image", Clip::Image}};
        for (const bool selection : {false, true})
            for (const auto& [name, clip] : clips)
                QTest::addRow("%s, %s", selection ? "selection" : "no selection", name) << selection << clip;
    }
    void memoMenuIsQts() {
        QFETCH(bool, selection);
        QFETCH(Clip, clip);
        SetClipboard(clip);
        QPlainTextEdit plain;
        TMemo memo;
        // The cast gives both pointers one type, which the braced list needs.
        for (QPlainTextEdit* edit : {&plain, static_cast<QPlainTextEdit*>(&memo)}) {
            edit->setPlainText(QStringLiteral("  1.60k   4.70k"));
            if (selection) edit->selectAll();
        }
        const std::unique_ptr<QMenu> qts(plain.createStandardContextMenu());
        const std::unique_ptr<QMenu> ours(memo.createStandardContextMenu());
        QCOMPARE(Entries(ours.get()), Entries(qts.get()));
    }

    // Every text box of the window opens its menu, Paste enabled where the box is editable, without
    // one request for the clipboard's data.
    void menusFetchNoClipboardText() {
        int fetches = 0;
        QGuiApplication::clipboard()->setMimeData(new CountingMime(&fetches));
        QList<QWidget*> boxes;
        for (QLineEdit* edit : form->findChildren<QLineEdit*>()) {
            edit->setEnabled(true);  // a disabled box (a fixed resistor's bounds) opens no menu
            boxes << edit;
        }
        // Guards against a search that finds few or no boxes, which would let the loop below pass
        // without testing much.
        QVERIFY(boxes.size() >= 10);
        QVERIFY(boxes.contains(form->ReiheSel->lineEdit()));
        boxes << form->Memo1;
        for (QWidget* box : boxes) {
            QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(2, 2),
                                    box->mapToGlobal(QPoint(2, 2)));
            QCoreApplication::sendEvent(box, &event);
            // sendEvent is synchronous, so the menu is already open here, and the box must have
            // opened it without waiting for it to close.
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY2(menu != nullptr, qPrintable(box->objectName()));
            const QAction* paste = Entry(menu, QStringLiteral("&Paste"));
            const auto* edit = qobject_cast<QLineEdit*>(box);
            const bool editable = edit != nullptr ? !edit->isReadOnly() : !form->Memo1->isReadOnly();
            // Paste must be present exactly when the box can be edited; a read-only box has no
            // such entry at all.
            QCOMPARE(paste != nullptr, editable);
            if (paste != nullptr) QVERIFY2(paste->isEnabled(), qPrintable(box->objectName()));
            // Closed before the next round, so that activePopupWidget() finds the next box's menu
            // and not this one.
            menu->close();
            // Checked after each box rather than once at the end, so the message names the box
            // that fetched.
            QVERIFY2(fetches == 0,
                     qPrintable(QStringLiteral("%1: %2 requests").arg(box->objectName()).arg(fetches)));
        }
        // The memo's menu as the tests make it, and the clipboard still holds the data.
        const std::unique_ptr<QMenu> menu(form->Memo1Pairs->CreateMenu());
        QVERIFY(Entry(menu.get(), QStringLiteral("&Paste"))->isEnabled());
        QCOMPARE(fetches, 0);
        // The answer is yes with the count still at 0, so it comes from the formats and not from
        // the text.
        QVERIFY(TextMenu::ClipboardOffersText());
        QCOMPARE(fetches, 0);
    }
};

QTEST_MAIN(TextMenuTest)
#include "test_text_menu.moc"
