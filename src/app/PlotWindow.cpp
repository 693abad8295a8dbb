// SPDX-License-Identifier: MIT
#include "PlotWindow.h"

#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "BusyCursor.h"
#include "ErrorBox.h"
#include "SaveFile.h"

namespace {

// Shows a pairs plot in a window, lets the user pick a pair by mouse or keyboard, and exports the
// plot as an image. SetData drops everything derived from the former data; Ready rebuilds the
// layout, the index and the cached picture when a paint, a hit test or a mark position next needs
// them. Painting copies that picture and draws the ring of the walked front pair over it. A click
// on a mark and Enter on a walked pair both end in the picked callback. Exports render anew from
// the view's data, size and palette.
QString ToolTipText(const QString& description) {
    // In rich text, pre keeps the line breaks and spacing; escaping keeps a "<" in the description
    // from being read as a tag.
    return QStringLiteral("<pre>") + description.toHtmlEscaped() + QStringLiteral("</pre>");
}

}  // namespace

PlotView::PlotView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("plotView"));
    setAccessibleName(QStringLiteral("Pairs plot"));
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(320, 220);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// data must not be null, since its sizes are read at once for the accessible description.
void PlotView::SetData(std::shared_ptr<const PairPlot::Data> data) {
    index_.reset();  // it refers to the old data
    layout_.reset();
    data_ = std::move(data);
    picture_ = QImage();
    // A place in the old front could lie past the end of the new one.
    walked_.reset();
    setAccessibleDescription(
        QStringLiteral("%1 pairs; the arrow keys walk the %2 best trade-offs, Enter shows one in the memo")
            .arg(data_->Size())
            .arg(data_->FrontIndices().size()));
    update();
}

// The layout, the index and the picture for the present size.
void PlotView::Ready() {
    if (!data_) return;
    // A resize is noticed here by comparing sizes, so resizeEvent only asks for a repaint. The
    // index is built from the layout and has to follow it.
    if (!layout_ || layout_->Size() != size()) {
        layout_ = std::make_unique<PairPlot::Layout>(*data_, size());
        index_ = std::make_unique<PairPlot::Index>(*data_, *layout_);
        picture_ = QImage();
    }
    // A palette change clears the picture alone, so this step can run with the layout kept.
    if (picture_.isNull()) {
        picture_ = QImage(size(), QImage::Format_RGB32);
        QPainter painter(&picture_);
        PairPlot::Draw(painter, *data_, *layout_, palette());
    }
}

// Without data there is no layout, and the answer is the origin.
QPointF PlotView::MarkAt(std::size_t i) {
    Ready();
    return layout_ ? layout_->At(*data_, i) : QPointF();
}

std::optional<std::size_t> PlotView::PairAt(QPointF pos) {
    Ready();
    return index_ ? index_->Hit(pos) : std::nullopt;
}

bool PlotView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        ErrorBox::Guarded([&] {
            if (const auto pair = PairAt(help->pos())) {
                const QPoint at = MarkAt(*pair).toPoint();
                // The tip is tied to the 15 x 15 square around the mark: for a mark at (100, 60)
                // that is (93, 53) to (107, 67), and Qt hides the tip once the pointer leaves it.
                QToolTip::showText(help->globalPos(), ToolTipText(data_->Describe(*pair)), this,
                                   QRect(at - QPoint(7, 7), QSize(15, 15)));
            } else {
                QToolTip::hideText();
            }
        });
        return true;
    }
    // The cached picture holds the old colours; the layout and the index take no palette and stay.
    if (event->type() == QEvent::PaletteChange) picture_ = QImage();
    return QWidget::event(event);
}

void PlotView::paintEvent(QPaintEvent* /*event*/) {
    ErrorBox::Guarded([this] {
        Ready();
        QPainter painter(this);
        if (picture_.isNull()) {
            painter.fillRect(rect(), palette().color(QPalette::Base));
            return;
        }
        painter.drawImage(0, 0, picture_);
        // Drawn over the copy and not into picture_, so a step along the front needs no new plot.
        if (walked_)
            PairPlot::DrawRing(painter, *data_, *layout_, palette(), data_->FrontIndices()[*walked_]);
    });
}

void PlotView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    update();
}

void PlotView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    ErrorBox::Guarded([&] {
        const auto pair = PairAt(event->position());
        if (!pair) return;
        const auto& front = data_->FrontIndices();
        // Any mark can be picked, but only one on the front moves walked_, from where the arrow
        // keys then go on.
        const auto on = std::find(front.begin(), front.end(), *pair);
        if (on != front.end()) {
            walked_ = static_cast<std::size_t>(on - front.begin());
            update();
        }
        Pick(*pair);
    });
}

void PlotView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up: Walk(-1); return;
        case Qt::Key_Right:
        case Qt::Key_Down: Walk(1); return;
        case Qt::Key_Home:
            // With no place set, Walk(1) enters at the first front pair; End uses Walk(-1) the
            // same way for the last.
            walked_.reset();
            Walk(1);
            return;
        case Qt::Key_End:
            walked_.reset();
            Walk(-1);
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (walked_) {
                ErrorBox::Guarded([this] { Pick(data_->FrontIndices()[*walked_]); });
                return;
            }
            break;
        default: break;
    }
    QWidget::keyPressEvent(event);
}

// One step along the front (by rising total for a positive step); from none to its first or last.
void PlotView::Walk(int step) {
    if (!data_ || data_->FrontIndices().empty()) return;
    const std::size_t last = data_->FrontIndices().size() - 1;
    if (!walked_) {
        walked_ = step > 0 ? 0 : last;
    } else if (step > 0) {
        // Steps stop at the ends and do not wrap: with last = 4, a step up from 4 stays at 4. A
        // step down from 0 takes no branch, which also keeps the unsigned value from underflowing.
        walked_ = std::min(last, *walked_ + 1);
    } else if (*walked_ > 0) {
        walked_ = *walked_ - 1;
    }
    update();
    ErrorBox::Guarded([this] {
        const std::size_t pair = data_->FrontIndices()[*walked_];
        const QString description = data_->Describe(pair);
        setAccessibleDescription(description);
        // A key press has no pointer position of its own, so the tip goes 8 pixels right of and
        // below the mark.
        QToolTip::showText(mapToGlobal(MarkAt(pair).toPoint() + QPoint(8, 8)), ToolTipText(description),
                           this);
    });
}

void PlotView::Pick(std::size_t pair) {
    if (picked) picked(pair);
}

PlotWindow::PlotWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("plotWindow"));
    view_ = new PlotView(this);
    save_ = new QPushButton(QStringLiteral("Save image\u2026"), this);
    save_->setObjectName(QStringLiteral("saveImage"));
    save_->setAccessibleName(QStringLiteral("Save image"));
    save_->setToolTip(QStringLiteral("save the plot as PNG or SVG"));
    copy_ = new QPushButton(QStringLiteral("Copy image"), this);
    copy_->setObjectName(QStringLiteral("copyImage"));
    copy_->setAccessibleName(QStringLiteral("Copy image"));
    copy_->setToolTip(QStringLiteral("copy the plot to the clipboard"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save_);
    buttons->addWidget(copy_);
    auto* layout = new QVBoxLayout(this);
    // The stretch factor gives the view the extra height; the button row keeps its own.
    layout->addWidget(view_, 1);
    layout->addLayout(buttons);
    connect(save_, &QPushButton::clicked, this, [this] { ErrorBox::Guarded([this] { AskAndSave(); }); });
    connect(copy_, &QPushButton::clicked, this, [this] { ErrorBox::Guarded([this] { CopyImage(); }); });
    resize(760, 520);
}

void PlotWindow::Show(std::shared_ptr<const PairPlot::Data> data) {
    // The title is read before data is moved from.
    setWindowTitle(data->Title());
    view_->SetData(std::move(data));
    show();
    raise();
    activateWindow();
    view_->setFocus();
}

QImage PlotWindow::Image() const {
    return view_->Data() != nullptr ? PairPlot::Picture(*view_->Data(), view_->size(), view_->palette())
                                    : QImage();
}

void PlotWindow::SaveImage(const QString& path) const {
    const BusyCursor busy;
    SaveFile::Save(path, {}, [&](QSaveFile& file) {
        // Any path without the .svg ending gets PNG data; "plot.SVG" counts as SVG. A false from
        // save makes SaveFile::Save throw.
        if (!path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) return Image().save(&file, "PNG");
        const QByteArray svg = view_->Data() != nullptr
                                   ? PairPlot::Svg(*view_->Data(), view_->size(), view_->palette())
                                   : QByteArray();
        return SaveFile::WriteAll(file, svg.constData(), svg.size());
    });
}

void PlotWindow::CopyImage() const {
    const BusyCursor busy;
    QGuiApplication::clipboard()->setImage(Image());
}

void PlotWindow::AskAndSave() {
    QString filter;
    QString path =
        QFileDialog::getSaveFileName(this, QStringLiteral("Save image"), QStringLiteral("divider-plot.png"),
                                     QStringLiteral("PNG image (*.png);;SVG image (*.svg)"), &filter);
    if (path.isEmpty()) return;
    // A name without a suffix takes that of the chosen filter: "plot" with the SVG filter becomes
    // "plot.svg", from which SaveImage then tells the format.
    if (QFileInfo(path).suffix().isEmpty())
        path += filter.startsWith(QStringLiteral("SVG")) ? QStringLiteral(".svg") : QStringLiteral(".png");
    SaveImage(path);
}
