// SPDX-License-Identifier: MIT
// The Combine page: its controls and names, the memo's lines for what the boxes and the AutoFit
// page's series say, the error box of each bad value, and the memo's CSV on the clipboard.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <memory>

#include "Combine.h"
#include "Series.h"
#include "Vardin1.h"
#include "WindowFixture.h"

namespace {

// The page's inputs as typed and picked.
struct Typed {
    QString target;
    int parts;     // PartsSel item
    int topology;  // TopologySel item
    QString error;
    int series;  // ReiheSel item; -1: as it is
};

// The search the page should run for them: the values the members of the series from 1 to 10 M.
struct Wanted {
    float target;
    int parts;
    Combine::Kinds kinds;
    float error;
    ESeries::Id series;
};

Combine::Request RequestOf(const Wanted& w) {
    Combine::Request r;
    r.target = w.target;
    r.parts = w.parts;
    r.kinds = w.kinds;
    r.error = w.error;
    r.values = Combine::SeriesValues(w.series, 1.0f, 10e6f);
    return r;
}

// The memo's text for that search: the header and a line per combination.
QString Expected(const Combine::Result& result, char separator) {
    QStringList lines{QString::fromStdString(Combine::Header())};
    for (const Combine::Combination& c : result.combinations)
        lines << QString::fromStdString(Combine::Line(c, separator));
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

Q_DECLARE_METATYPE(Typed)
Q_DECLARE_METATYPE(Wanted)

class CombinePageTest : public WindowFixture {
    Q_OBJECT

private:
    void Fresh(char separator) {
        NewWindow(separator);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    void Type(const Typed& t) {
        if (t.series >= 0) {
            form->ReiheSel->setCurrentIndex(t.series);
            form->ReiheSelChange();
        }
        ShowPage(form->CombineSheet);
        SetText(form->TargetEdit, t.target);
        form->PartsSel->setCurrentIndex(t.parts);
        form->TopologySel->setCurrentIndex(t.topology);
        SetText(form->CombineErrorEdit, t.error);
    }
    QString MemoText() const { return form->CombineMemo->toPlainText(); }
    bool CopyEnabled() {
        std::unique_ptr<QMenu> menu(form->CreateCombineMenu());
        auto* copy = menu->findChild<QAction*>(QStringLiteral("copyCsv"));
        return copy != nullptr && copy->isEnabled();
    }
    void Copy() {
        std::unique_ptr<QMenu> menu(form->CreateCombineMenu());
        menu->findChild<QAction*>(QStringLiteral("copyCsv"))->trigger();
    }

private slots:
    // The fifth page, after Circuit: its controls in tab order with their start state, a name of
    // their own among the focus stops on the page and their hints as descriptions.
    void pageControlsAndNames() {
        QCOMPARE(form->PageControl1->count(), 5);
        QCOMPARE(form->PageControl1->indexOf(form->CombineSheet), 4);
        QCOMPARE(form->PageControl1->tabText(4), QStringLiteral("Combine"));
        QCOMPARE(form->PageControl1->tabBar()->tabRect(4).right() < form->PageControl1->width(), true);

        const QList<QWidget*> order{form->TargetEdit,       form->PartsSel,   form->TopologySel,
                                    form->CombineErrorEdit, form->CombineBtn, form->CombineMemo};
        const char* const names[] = {"TargetEdit",       "PartsSel",   "TopologySel",
                                     "CombineErrorEdit", "CombineBtn", "CombineMemo"};
        for (int i = 0; i < order.size(); ++i) {
            QCOMPARE(order[i]->objectName(), QString::fromLatin1(names[i]));
            QCOMPARE(order[i]->parentWidget(), form->CombineSheet);
            QVERIFY2(!order[i]->toolTip().isEmpty(), names[i]);
            QCOMPARE(order[i]->accessibleDescription(), order[i]->toolTip());
            QVERIFY2(order[i]->geometry().bottom() < form->CombineSheet->height(), names[i]);
            QVERIFY2(order[i]->geometry().right() < form->CombineSheet->width(), names[i]);
        }
        QList<QWidget*> seen;
        QWidget* w = order.first();
        for (int i = 0; i < 500 && seen.size() < order.size(); ++i, w = w->nextInFocusChain()) {
            if (order.contains(w) && !seen.contains(w)) seen << w;
        }
        QCOMPARE(seen, order);

        QVERIFY(form->TargetEdit->text().isEmpty());
        const auto items = [](const QComboBox* box) {
            QStringList texts;
            for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
            return texts;
        };
        QCOMPARE(items(form->PartsSel), (QStringList{"2", "3"}));
        QCOMPARE(form->PartsSel->currentText(), QStringLiteral("2"));
        QCOMPARE(items(form->TopologySel), (QStringList{"any", "series", "parallel", "mixed"}));
        QCOMPARE(form->TopologySel->currentText(), QStringLiteral("any"));
        QVERIFY(!form->PartsSel->isEditable() && !form->TopologySel->isEditable());
        QCOMPARE(form->CombineErrorEdit->text(), QStringLiteral("0.1%"));
        QCOMPARE(form->CombineBtn->text(), QStringLiteral("Combine"));
        QVERIFY(form->CombineMemo->isReadOnly());
        QVERIFY(form->CombineMemo->toPlainText().isEmpty());
        QVERIFY(QFontInfo(form->CombineMemo->font()).fixedPitch());
        QCOMPARE(form->CombineMemo->font(), form->Memo1->font());
        QCOMPARE(form->CombineSeriesLabel->text(), QStringLiteral("E24 (AutoFit page), 1 Ohm to 10 MOhm"));

        ShowPage(form->CombineSheet);
        QCOMPARE(form->PageControl1->currentWidget(), form->CombineSheet);
        QList<QAccessibleInterface*> stops;
        CollectFocusable(QAccessible::queryAccessibleInterface(form.get()), stops);
        QStringList spoken;
        for (QAccessibleInterface* a : stops) {
            const QString name = Spoken(a);
            QVERIFY2(!name.trimmed().isEmpty(), a->object() ? qPrintable(a->object()->objectName()) : "");
            if (a->role() == QAccessible::PageTabList) continue;  // named by its current tab
            QVERIFY2(!spoken.contains(name), qPrintable(name + QLatin1String(" twice")));
            spoken << name;
        }
        for (const char* name : {"target", "parts", "topology", "relative error", "find combinations",
                                 "combinations", "result list"})
            QVERIFY2(spoken.contains(QString::fromLatin1(name)), name);

        // The series label follows the series box; under a decimal comma the error is written with it.
        form->ReiheSel->setCurrentIndex(4);
        form->ReiheSelChange();
        QCOMPARE(form->CombineSeriesLabel->text(), QStringLiteral("E96 (AutoFit page), 1 Ohm to 10 MOhm"));
        Fresh(',');
        QCOMPARE(form->CombineErrorEdit->text(), QStringLiteral("0,1%"));
    }

    // "Combine" lists the header and a line per combination of the core's search for the page's
    // inputs: the target and error as typed (a percentage or a ratio, the window's separator), the
    // parts and topology picked, the members of the AutoFit page's series from 1 Ohm to 10 MOhm.
    void searchFillsTheMemo_data() {
        QTest::addColumn<Typed>("typed");
        QTest::addColumn<char>("separator");
        QTest::addColumn<Wanted>("wanted");
        QTest::addColumn<bool>("listed");  // combinations within the error; else the closest
        using K = Combine::Kinds;
        using E = ESeries::Id;
        const auto row = [](const char* name, Typed typed, Wanted wanted, char separator = '.',
                            bool listed = true) {
            QTest::newRow(name) << typed << separator << wanted << listed;
        };
        row("sense resistor, two E24", {"4990", 0, 0, "0.1%", 2}, {4990, 2, K::Any, 0.001f, E::E24});
        row("feedback leg, three E12", {"1370", 1, 0, "0.5%", 1}, {1370, 3, K::Any, 0.005f, E::E12});
        row("a member alone", {"4.7e3", 0, 0, "0", 2}, {4700, 2, K::Any, 0, E::E24});
        row("series only, a ratio", {"9e3", 1, 1, "0.002", 0}, {9000, 3, K::Series, 0.002f, E::E6});
        row("parallel only, E96", {"3.3", 0, 2, "1%", 4}, {3.3f, 2, K::Parallel, 0.01f, E::E96});
        row("mixed only, E48", {"12345", 1, 3, "0.05%", 3}, {12345, 3, K::Mixed, 0.0005f, E::E48});
        row("above the range", {"25e6", 0, 0, "1%", 2}, {25e6f, 2, K::Any, 0.01f, E::E24}, '.', false);
        row("below the range", {"0.3", 1, 0, "2%", 0}, {0.3f, 3, K::Any, 0.02f, E::E6}, '.', false);
        row("decimal comma", {"1,37e3", 0, 0, "0,5%", 2}, {1370, 2, K::Any, 0.005f, E::E24}, ',');
        row("decimal comma, E192 below a member", {"0,5", 0, 2, "0,001", 5},
            {0.5f, 2, K::Parallel, 0.001f, E::E192}, ',');
    }
    void searchFillsTheMemo() {
        QFETCH(Typed, typed);
        QFETCH(char, separator);
        QFETCH(Wanted, wanted);
        QFETCH(bool, listed);
        Fresh(separator);
        Type(typed);
        Click(form->CombineBtn);
        QCOMPARE(recorder.errors, QStringList());
        const Combine::Result result = Combine::Search(RequestOf(wanted));
        QCOMPARE(!result.combinations.empty(), listed);

        const Combine::Request read = form->ReadCombine();
        QCOMPARE(read.target, wanted.target);
        QCOMPARE(read.error, wanted.error);
        QCOMPARE(read.parts, wanted.parts);
        QCOMPARE(read.kinds, wanted.kinds);
        QCOMPARE(read.values, RequestOf(wanted).values);

        if (result.combinations.empty()) {
            QVERIFY(result.any);
            QCOMPARE(MemoText(), Expected(result, separator) +
                                     QStringLiteral("\nnone within the error; the closest:\n") +
                                     QString::fromStdString(Combine::Line(result.closest, separator)));
        } else {
            QCOMPARE(MemoText(), Expected(result, separator));
        }
        // The AutoFit memo is left as it was.
        QVERIFY(!form->Memo1->toPlainText().contains(QString::fromStdString(Combine::Header())));
    }

    // A typed series that is no item leaves the series last picked: the one "go" searches with.
    void searchTakesTheSeriesGoTakes() {
        form->ReiheSel->setCurrentIndex(1);  // E12
        form->ReiheSelChange();
        QTest::keyClicks(form->ReiheSel->lineEdit(), QStringLiteral("x"));
        QCOMPARE(form->ReiheSel->currentIndex(), -1);
        Type({"1370", 0, 0, "1%", -1});
        QCOMPARE(form->ReiheSel->currentText(), QStringLiteral("E12x"));
        QCOMPARE(form->CombineSeriesLabel->text(), QStringLiteral("E12 (AutoFit page), 1 Ohm to 10 MOhm"));
        Click(form->CombineBtn);
        QCOMPARE(recorder.errors, QStringList());
        const Combine::Result result =
            Combine::Search(RequestOf({1370, 2, Combine::Kinds::Any, 0.01f, ESeries::Id::E12}));
        QCOMPARE(MemoText(), Expected(result, '.'));
    }

    // A bad value ends "Combine" with the one error box naming its box (the target first); the
    // memo is left empty and its CSV withdrawn, and the page goes on once the value is mended.
    void badValueGivesTheBox_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("error");
        QTest::addColumn<char>("separator");
        QTest::addColumn<QString>("message");
        const auto row = [](const char* name, const char* target, const char* error, const char* message,
                            char separator = '.') {
            QTest::newRow(name) << QString::fromUtf8(target) << QString::fromUtf8(error) << separator
                                << QString::fromUtf8(message);
        };
        row("target empty", "", "0.1%", "Combine page, target: '' is not a valid floating point value.");
        row("target blanks", "  ", "0.1%", "Combine page, target: '  ' is not a valid floating point value.");
        row("target malformed", "abc", "0.1%",
            "Combine page, target: 'abc' is not a valid floating point value.");
        row("target with an SI prefix", "4.99k", "0.1%",
            "Combine page, target: '4.99k' is not a valid floating point value.");
        row("target zero", "0", "0.1%", "Combine page, target: '0' must be above 0.");
        row("target negative", "-4990", "0.1%", "Combine page, target: '-4990' must be above 0.");
        row("target rounds to 0", "1e-50", "0.1%", "Combine page, target: '1e-50' must be above 0.");
        row("target beyond float", "1e39", "0.1%",
            "Combine page, target: '1e39' is beyond single precision.");
        row("target a percentage", "10%", "0.1%",
            "Combine page, target: '10%' is not a valid floating point value.");
        row("error empty", "4990", "",
            "Combine page, relative error: '' is not a valid floating point value.");
        row("error malformed", "4990", "0.1 %%",
            "Combine page, relative error: '0.1 %%' is not a valid floating point value.");
        row("error negative", "4990", "-0.1%",
            "Combine page, relative error: '-0.1%' is out of range: from 0 up to below 100%");
        row("error 100%", "4990", "100%",
            "Combine page, relative error: '100%' is out of range: from 0 up to below 100%");
        row("error 1", "4990", "1",
            "Combine page, relative error: '1' is out of range: from 0 up to below 100%");
        row("a point under a decimal comma", "4.99e3", "0,1%",
            "Combine page, target: '4.99e3' is not a valid floating point value.", ',');
        row("a comma under a decimal point", "4990", "0,1%",
            "Combine page, relative error: '0,1%' is not a valid floating point value.");
        row("both bad: the target named", "x", "y",
            "Combine page, target: 'x' is not a valid floating point value.");
    }
    void badValueGivesTheBox() {
        QFETCH(QString, target);
        QFETCH(QString, error);
        QFETCH(char, separator);
        QFETCH(QString, message);
        Fresh(separator);
        Type({"4990", 0, 0, separator == '.' ? "0.1%" : "0,1%", 2});
        Click(form->CombineBtn);
        QCOMPARE(recorder.errors, QStringList());
        QVERIFY(!MemoText().isEmpty());
        QVERIFY(CopyEnabled());

        form->TargetEdit->setText(target);
        form->CombineErrorEdit->setText(error);
        Click(form->CombineBtn);
        QCOMPARE(recorder.errors, QStringList{message});
        QVERIFY(MemoText().isEmpty());
        QVERIFY(!CopyEnabled());

        form->TargetEdit->setText(QStringLiteral("4990"));
        form->CombineErrorEdit->setText(separator == '.' ? QStringLiteral("0.1%") : QStringLiteral("0,1%"));
        Click(form->CombineBtn);
        QCOMPARE(recorder.errors.size(), 1);
        QVERIFY(!MemoText().isEmpty());
    }

    // "Copy as CSV": the listed combinations' exact values, '.' in numbers whatever the window's
    // separator, an empty field for a part not joined; enabled once a search has filled the memo.
    void csvCopy_data() {
        QTest::addColumn<char>("separator");
        QTest::newRow("decimal point") << '.';
        QTest::newRow("decimal comma") << ',';
    }
    void csvCopy() {
        QFETCH(char, separator);
        Fresh(separator);
        {
            std::unique_ptr<QMenu> menu(form->CreateCombineMenu());
            QStringList texts;
            for (QAction* a : menu->actions()) texts << a->text();
            QVERIFY(texts.contains(QStringLiteral("Copy as CSV")));
            QVERIFY(texts.size() > 2);  // the standard items before it
        }
        QVERIFY(!CopyEnabled());
        QCOMPARE(form->CombineCsv(),
                 QByteArray("value_ohm,error,part_a_ohm,part_b_ohm,part_c_ohm,topology\n"));

        // 4.99 k from two E24 parts within 0.1 %: 5.1 k || 240 k; and from three within 0.02 %.
        Type({"4990", 0, 0, separator == '.' ? "0.1%" : "0,1%", 2});
        Click(form->CombineBtn);
        QCOMPARE(recorder.errors, QStringList());
        QVERIFY(CopyEnabled());
        Copy();
        QCOMPARE(QApplication::clipboard()->text().toUtf8(),
                 QByteArray("value_ohm,error,part_a_ohm,part_b_ohm,part_c_ohm,topology\n"
                            "4993.88,0.00077753165,5100,240000,,a||b\n"));

        form->PartsSel->setCurrentIndex(1);
        SetText(form->CombineErrorEdit,
                separator == '.' ? QStringLiteral("0.002%") : QStringLiteral("0,002%"));
        Click(form->CombineBtn);
        QCOMPARE(recorder.errors, QStringList());
        const Combine::Result result =
            Combine::Search(RequestOf({4990, 3, Combine::Kinds::Any, 0.00002f, ESeries::Id::E24}));
        QVERIFY(!result.combinations.empty());
        Copy();
        const QList<QByteArray> rows = QApplication::clipboard()->text().toUtf8().split('\n');
        QCOMPARE(rows.size(), static_cast<qsizetype>(result.combinations.size()) + 2);  // header, final '\n'
        QVERIFY(rows.last().isEmpty());
        for (std::size_t i = 0; i < result.combinations.size(); ++i) {
            const Combine::Combination& c = result.combinations[i];
            const QList<QByteArray> fields = rows[static_cast<qsizetype>(i) + 1].split(',');
            QCOMPARE(fields.size(), 6);
            QCOMPARE(fields[0].toFloat(), c.value);
            QCOMPARE(fields[1].toFloat(), c.error);
            for (int p = 0; p < 3; ++p) {
                if (p < Combine::Parts(c.topology))
                    QCOMPARE(fields[2 + p].toFloat(), c.parts[static_cast<std::size_t>(p)]);
                else
                    QVERIFY(fields[2 + p].isEmpty());
            }
            QCOMPARE(fields[5], QByteArray(Combine::Name(c.topology)));
        }

        // A search stopped by a bad value withdraws the CSV; none within the error (three parts make at
        // most 30 M) gives the header.
        SetText(form->TargetEdit, QStringLiteral("-1"));
        Click(form->CombineBtn);
        QCOMPARE(recorder.errors.size(), 1);
        QVERIFY(!CopyEnabled());
        SetText(form->TargetEdit, QStringLiteral("1e8"));
        Click(form->CombineBtn);
        QVERIFY(CopyEnabled());
        QCOMPARE(form->CombineCsv(),
                 QByteArray("value_ohm,error,part_a_ohm,part_b_ohm,part_c_ohm,topology\n"));
    }
};

QTEST_MAIN(CombinePageTest)
#include "test_combine_page.moc"
