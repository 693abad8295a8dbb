// SPDX-License-Identifier: MIT
#include "Formats.h"

#include <utility>

#include "Results.h"

namespace Cli {

// Writes the batch as it stands, which suits formats whose rows don't depend on what precedes
// them; count is left unused here. JsonFormat overrides this because its first row must lose a
// comma.
void PairFormat::WritePairs(std::string_view pairs, std::size_t) { Out().Append(pairs); }

namespace {

// Passes a ready-made result line through unchanged and makes one only when the caller's line is
// empty.
class TextFormat : public PairFormat {
public:
    TextFormat(Writer& out, Divider::Variable variable) : out_(out), variable_(variable) {}

    void Begin() override {
        out_.Buffer() += Divider::HeaderCaption(variable_);
        out_.Buffer() += '\n';
        out_.Flush();
    }

    void Pair(const Divider::PairValues& pair, std::string_view line) override {
        if (line.empty()) {
            Divider::AppendResultLine(line_, pair);
            line = line_;
        }
        out_.Buffer().append(line);
        out_.Buffer() += '\n';
        out_.Wrote();
    }

    void AppendPair(std::string& out, const Divider::PairValues& pair, std::string_view line) const override {
        // Declared outside the if because line becomes a view of it and is read afterwards. It is
        // a local, not line_, since this method may run on several threads at once and beside
        // Pair.
        std::string made;
        if (line.empty()) {
            Divider::AppendResultLine(made, pair);
            line = made;
        }
        out.append(line);
        out += '\n';
    }

    void End(const Summary&) override { out_.Flush(); }

private:
    Writer& Out() override { return out_; }

    // Held by reference, so the Writer must outlive the format.
    Writer& out_;
    Divider::Variable variable_;
    std::string line_;
};

class CsvFormat : public PairFormat {
public:
    CsvFormat(Writer& out, const Divider::WorkingValues& w, Divider::Variable variable,
              const Divider::Circuit& circuit)
        : out_(out), w_(w), variable_(variable), circuit_(circuit) {}

    void Begin() override {
        Results::AppendCsvHeader(out_.Buffer());
        out_.Flush();
    }

    // Goes through AppendPair, so a pair has the same bytes whether it is written singly or in a
    // batch.
    void Pair(const Divider::PairValues& pair, std::string_view line) override {
        AppendPair(out_.Buffer(), pair, line);
        out_.Wrote();
    }

    // Ignores the ready-made line: the record is computed from the pair and the stored voltages
    // and circuit.
    void AppendPair(std::string& out, const Divider::PairValues& pair, std::string_view) const override {
        Results::AppendCsvFigures(out, Results::MakeFigures(w_, variable_, pair, circuit_));
    }

    void End(const Summary&) override { out_.Flush(); }

private:
    Writer& Out() override { return out_; }

    Writer& out_;
    const Divider::WorkingValues w_;  // its voltages, which no search changes
    Divider::Variable variable_;
    // A copy, like w_: AppendPair can read both from other threads without depending on the
    // caller's objects.
    const Divider::Circuit circuit_;
};

// {"inputs": {...}, "pairs": [{...}, ...], "evaluated": N, "closest": {...}, "fault": "..."}
class JsonFormat : public PairFormat {
public:
    JsonFormat(Writer& out, const Divider::WorkingValues& w, Divider::Variable variable,
               const Divider::Circuit& circuit, std::string inputs)
        : out_(out), w_(w), variable_(variable), circuit_(circuit), inputs_(std::move(inputs)) {}

    void Begin() override {
        // inputs_ goes in verbatim, so it must already be valid JSON. The array stays open with no
        // line end after the bracket, because each row brings its own in front and an empty list
        // then closes as [].
        out_.Buffer() += "{\"inputs\": " + inputs_ + ",\n\"pairs\": [";
        out_.Flush();
    }

    void Pair(const Divider::PairValues& pair, std::string_view) override {
        // The post-increment tests the count before this pair: the first row gets a bare line end,
        // the second and later ones a comma too.
        out_.Buffer() += printed_++ == 0 ? "\n" : ",\n";
        Results::AppendJsonFigures(out_.Buffer(), Results::MakeFigures(w_, variable_, pair, circuit_));
        out_.Wrote();
    }

    void AppendPair(std::string& out, const Divider::PairValues& pair, std::string_view) const override {
        // The comma is unconditional: this may run beside Pair and WritePairs, which change
        // printed_, so it can't ask whether a row came before. WritePairs takes off the one comma
        // too many.
        out += ",\n";
        Results::AppendJsonFigures(out, Results::MakeFigures(w_, variable_, pair, circuit_));
    }

    // The first pair's row starts with a line end only.
    void WritePairs(std::string_view pairs, std::size_t count) override {
        // An empty batch has no leading comma to drop, and substr(1) on an empty view would throw.
        if (count == 0) return;
        // Before any row is out, a batch ",\n{A},\n{B}" goes out as "\n{A},\n{B}": only its first
        // byte is dropped, and the commas inside stay.
        out_.Append(printed_ == 0 ? pairs.substr(1) : pairs);
        printed_ += count;
    }

    void End(const Summary& summary) override {
        std::string& b = out_.Buffer();
        // With no rows the bracket closes right after the opening one; otherwise it goes on a line
        // of its own.
        b += printed_ == 0 ? "],\n" : "\n],\n";
        b += "\"evaluated\": " + std::to_string(summary.evaluated);
        // Each optional member brings its own leading comma, so the object stays well formed with
        // either, both or neither of closest and fault.
        if (summary.closest) {
            b += ",\n\"closest\": ";
            Results::AppendJsonFigures(b, Results::MakeFigures(w_, variable_, *summary.closest, circuit_));
        }
        if (summary.fault) b += ",\n\"fault\": " + Results::JsonString(*summary.fault);
        b += "}\n";
        out_.Flush();
    }

private:
    Writer& Out() override { return out_; }

    Writer& out_;
    const Divider::WorkingValues w_;
    Divider::Variable variable_;
    const Divider::Circuit circuit_;
    std::string inputs_;
    // Rows written so far, shared by Pair, WritePairs and End; a plain counter, so those three
    // must not run at the same time as each other.
    std::size_t printed_ = 0;
};

}  // namespace

std::unique_ptr<PairFormat> MakeFormat(Format format, Writer& out, const Divider::WorkingValues& w,
                                       Divider::Variable variable, const Divider::Circuit& circuit,
                                       std::string inputsJson) {
    switch (format) {
        case Format::Csv: return std::make_unique<CsvFormat>(out, w, variable, circuit);
        case Format::Json:
            return std::make_unique<JsonFormat>(out, w, variable, circuit, std::move(inputsJson));
        // Text leaves the switch for the return below, which also gives the function a result for
        // a value outside the enumerators.
        case Format::Text: break;
    }
    return std::make_unique<TextFormat>(out, variable);
}

}  // namespace Cli
