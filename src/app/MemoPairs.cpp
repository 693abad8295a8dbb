// SPDX-License-Identifier: MIT
#include "MemoPairs.h"

#include <QAction>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <memory>
#include <string>

#include "BusyCursor.h"
#include "Memo.h"
#include "MessageBoxes.h"
#include "PairPlot.h"
#include "PlotWindow.h"
#include "Results.h"
#include "SaveFile.h"

// Holds the pairs of the last search listed in a memo and hands them out as CSV or to a plot
// window while the memo still shows them. Begin resets the state, Add collects and Finish sets
// valid_; since any textChanged of the memo runs Invalidate, Finish has to come after the memo's
// text is in place. WriteCsv makes the rows for the string, the clipboard and the file alike. A
// pick on the plot comes back through a callback that checks the search's number before SelectLine
// marks the line.
MemoPairs::MemoPairs(TMemo* memo, char separator) : QObject(memo), memo_(memo), separator_(separator) {
    memo_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(memo_, &QWidget::customContextMenuRequested, this, &MemoPairs::ShowMenu);
    connect(memo_, &QPlainTextEdit::textChanged, this, &MemoPairs::Invalidate);
}

void MemoPairs::Begin(const Divider::WorkingValues& w, Divider::Variable variable,
                      const Divider::Circuit& circuit) {
    valid_ = false;
    // A plot still showing an earlier search keeps that search's number in its callback, so its
    // picks stop matching from here on, even once Finish sets valid_ again.
    ++search_;
    blockStarts_.clear();
    inputs_ = w;
    variable_ = variable;
    circuit_ = circuit;
    pairs_.clear();
}

// Rows gather in one string that is handed over once it reaches kChunkBytes; the last call takes
// the rest, which is empty if the last row just filled a piece, so write has to accept that.
bool MemoPairs::WriteCsv(const std::function<bool(const std::string& piece)>& write) const {
    const char decimal = separator_;
    // A decimal comma rules out the comma as field separator: 1,5 would read as two fields.
    const char field = decimal == ',' ? ';' : ',';
    std::string piece;
    piece.reserve(kChunkBytes + 1024);
    Results::AppendCsvHeader(piece, field);
    for (const auto& pair : pairs_) {
        Results::AppendCsvFigures(piece, Results::MakeFigures(inputs_, variable_, pair, circuit_), field,
                                  decimal);
        if (piece.size() >= kChunkBytes) {
            if (!write(piece)) return false;
            piece.clear();
        }
    }
    return write(piece);
}

QString MemoPairs::Csv() const {
    QString text;
    WriteCsv([&text](const std::string& piece) {
        text += QLatin1String(piece.data(), static_cast<qsizetype>(piece.size()));
        return true;
    });
    return text;
}

QByteArray MemoPairs::CsvBytes() const {
    QByteArray bytes;
    WriteCsv([&bytes](const std::string& piece) {
        bytes.append(piece.data(), static_cast<qsizetype>(piece.size()));
        return true;
    });
    return bytes;
}

QMenu* MemoPairs::CreateMenu() {
    QMenu* menu = memo_->createStandardContextMenu();
    menu->addSeparator();
    // Each entry enabled while the memo shows the last search's results; it runs in the guard.
    const auto add = [this, menu](const QString& text, const char* name, std::function<void()> run) {
        QAction* action = menu->addAction(text);
        action->setObjectName(QLatin1String(name));
        action->setEnabled(valid_);
        // With this as the context object the connection ends when this object does, so run cannot
        // use a deleted one.
        connect(action, &QAction::triggered, this, [run = std::move(run)] { MessageBoxes::Guarded(run); });
    };
    add(QStringLiteral("Copy as CSV"), "copyCsv", [this] { CopyAsCsv(); });
    add(QStringLiteral("Save as CSV\u2026"), "saveCsv", [this] { AskAndSave(); });
    add(QStringLiteral("Plot the pairs\u2026"), "plotPairs", [this] { ShowPlot(); });
    return menu;
}

// As UTF-8 bytes, which the clipboard hands out as they are: half the size of a QString.
void MemoPairs::CopyAsCsv() const {
    const BusyCursor busy;
    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("text/plain"), CsvBytes());
    // The clipboard takes ownership of mime.
    QGuiApplication::clipboard()->setMimeData(mime);
}

void MemoPairs::SaveAsCsv(const QString& path) const {
    const BusyCursor busy;
    // Unbuffered, so that a failing write reports itself at once rather than at the commit.
    SaveFile::Save(path, QIODevice::Unbuffered, [this](QSaveFile& file) {
        return WriteCsv([&file](const std::string& piece) {
            return SaveFile::WriteAll(file, piece.data(), static_cast<qint64>(piece.size()));
        });
    });
}

void MemoPairs::ShowMenu(const QPoint& pos) {
    QMenu* menu = CreateMenu();
    // popup returns at once, so the menu has to outlive this call and deletes itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(memo_->viewport()->mapToGlobal(pos));
}

void MemoPairs::AskAndSave() {
    const QString path = QFileDialog::getSaveFileName(memo_->window(), QStringLiteral("Save as CSV"),
                                                      QStringLiteral("divider.csv"),
                                                      QStringLiteral("CSV files (*.csv);;All files (*)"));
    if (!path.isEmpty()) SaveAsCsv(path);
}

void MemoPairs::Finish() {
    valid_ = true;
    // A hidden plot window is left alone; ShowPlot gives it the current pairs when it is asked for
    // again.
    if (plot_ != nullptr && plot_->isVisible()) GivePlot(false);
}

void MemoPairs::Invalidate() {
    valid_ = false;
    blockStarts_.clear();
    if (plot_ != nullptr) plot_->SetInMemo(false);
}

void MemoPairs::ShowPlot() {
    if (valid_) GivePlot(true);
}

void MemoPairs::GivePlot(bool toFront) {
    const BusyCursor busy;
    // The data holds its own copy of the pairs, so the clear in the next Begin leaves an open plot
    // intact.
    auto data = std::make_shared<const PairPlot::Data>(inputs_, variable_, pairs_, separator_, circuit_);
    if (plot_ == nullptr) plot_ = new PlotWindow(memo_->window());
    plot_->View()->picked = [self = QPointer<MemoPairs>(this), search = search_](std::size_t line) {
        if (self != nullptr && self->valid_ && self->search_ == search) self->SelectLine(line);
    };
    if (toFront) {
        plot_->Show(std::move(data));
    } else {
        plot_->SetData(std::move(data));
    }
}

// The lines come in blocks of several joined by line separators; the first pick after a search
// notes where each block starts.
void MemoPairs::SelectLine(std::size_t line) {
    const QTextDocument* document = memo_->document();
    if (blockStarts_.empty()) {
        std::size_t first = 0;
        // A block with n separators holds n + 1 lines: blocks of 3 and 2 lines give blockStarts_
        // 0, 3, 5, the last entry being the line count.
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            blockStarts_.push_back(first);
            first += static_cast<std::size_t>(block.text().count(QChar::LineSeparator)) + 1;
        }
        blockStarts_.push_back(first);
    }
    if (line >= blockStarts_.back()) return;
    const auto after = std::upper_bound(blockStarts_.begin(), blockStarts_.end(), line);
    const auto number = static_cast<int>(after - blockStarts_.begin() - 1);
    const QTextBlock block = document->findBlockByNumber(number);
    const QString text = block.text();
    qsizetype start = 0;
    for (std::size_t k = blockStarts_[static_cast<std::size_t>(number)]; k < line; ++k)
        start = text.indexOf(QChar::LineSeparator, start) + 1;
    qsizetype end = text.indexOf(QChar::LineSeparator, start);
    if (end < 0) end = text.size();
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + static_cast<int>(start));
    cursor.setPosition(block.position() + static_cast<int>(end), QTextCursor::KeepAnchor);
    memo_->setTextCursor(cursor);
    memo_->ensureCursorVisible();
    QWidget* window = memo_->window();
    window->raise();
    window->activateWindow();
    memo_->setFocus(Qt::OtherFocusReason);
}

PlotWindow* MemoPairs::Plot() const { return plot_; }
