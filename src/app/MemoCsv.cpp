// SPDX-License-Identifier: MIT
#include "MemoCsv.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>
#include <string>

#include "Convert.h"
#include "ErrorBox.h"
#include "Extended.h"
#include "Memo.h"
#include "Results.h"

// Keeps the inputs and resistor pairs behind the memo's results and offers them as CSV in its
// context menu. Begin starts a new record; Csv rebuilds every row from the stored inputs and pairs
// instead of parsing the memo's text. Each change of that text calls Invalidate, and the menu
// enables its two CSV actions only while valid_ is set.
MemoCsv::MemoCsv(TMemo* memo) : QObject(memo), memo_(memo) {
    memo_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(memo_, &QWidget::customContextMenuRequested, this, &MemoCsv::ShowMenu);
    connect(memo_, &QPlainTextEdit::textChanged, this, &MemoCsv::Invalidate);
}

void MemoCsv::Begin(const Divider::WorkingValues& w, Divider::Variable variable) {
    // Cleared first, so the old pairs are no longer offered once their inputs are replaced.
    valid_ = false;
    inputs_ = w;
    variable_ = variable;
    pairs_.clear();
}

QString MemoCsv::Csv() const {
    const char decimal = Convert::DecimalSeparator();
    // A decimal comma would split a number in two, so the fields are then parted by semicolons:
    // "3,3;4,7" instead of "3.3,4.7".
    const char field = decimal == ',' ? ';' : ',';
    std::string text;
    Results::AppendCsvHeader(text, field);
    for (const auto& pair : pairs_) {
        Results::AppendCsvRow(text, Results::MakeRow(inputs_, variable_, pair), field, decimal);
    }
    return QString::fromStdString(text);
}

// Builds a new menu on each call, which the caller must dispose of. The enabled states are those
// of this moment.
QMenu* MemoCsv::CreateMenu() {
    QMenu* menu = memo_->createStandardContextMenu();
    menu->addSeparator();
    QAction* copy = menu->addAction(QStringLiteral("Copy as CSV"));
    copy->setObjectName(QStringLiteral("copyCsv"));
    copy->setEnabled(valid_);
    // Guarded reports a failure in a box, as an exception must not pass through Qt's signal
    // delivery.
    connect(copy, &QAction::triggered, this, [this] { ErrorBox::Guarded([this] { CopyAsCsv(); }); });
    QAction* save = menu->addAction(QStringLiteral("Save as CSV\u2026"));
    save->setObjectName(QStringLiteral("saveCsv"));
    save->setEnabled(valid_);
    connect(save, &QAction::triggered, this, [this] { ErrorBox::Guarded([this] { AskAndSave(); }); });
    return menu;
}

void MemoCsv::CopyAsCsv() const { QGuiApplication::clipboard()->setText(Csv()); }

void MemoCsv::SaveAsCsv(const QString& path) const {
    QFile file(path);
    // Made before the file is opened: if building the text throws, an existing file is not yet
    // truncated.
    const QByteArray data = Csv().toUtf8();
    // QFile buffers, so a failed write may show only at flush.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size() ||
        !file.flush()) {
        throw Extended::Fault("Cannot write " + path.toStdString() + ": " + file.errorString().toStdString());
    }
}

void MemoCsv::ShowMenu(const QPoint& pos) {
    QMenu* menu = CreateMenu();
    // popup() returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(memo_->viewport()->mapToGlobal(pos));
}

void MemoCsv::AskAndSave() {
    const QString path = QFileDialog::getSaveFileName(memo_->window(), QStringLiteral("Save as CSV"),
                                                      QStringLiteral("divider.csv"),
                                                      QStringLiteral("CSV files (*.csv);;All files (*)"));
    // The path is empty when the user cancels.
    if (!path.isEmpty()) SaveAsCsv(path);
}
