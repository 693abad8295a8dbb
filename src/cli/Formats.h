// SPDX-License-Identifier: MIT
// The divider's output formats behind one interface: the window's text, CSV and JSON.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "Divider.h"
#include "Writer.h"

namespace Cli {

enum class Format { Text, Csv, Json };

// How a search ended.
struct Summary {
    std::size_t evaluated = 0;
    const Divider::PairValues* closest = nullptr;  // none listed: the closest pair evaluated
    const std::string* fault = nullptr;            // what ended the search early
};

class PairFormat {
public:
    virtual ~PairFormat() = default;
    virtual void Begin() = 0;
    // line: the pair's result line, or empty to make it.
    virtual void Pair(const Divider::PairValues& pair, std::string_view line) = 0;
    // The bytes Pair would write for a pair after the first, appended to out; safe on any
    // thread, beside Pair and WritePairs.
    virtual void AppendPair(std::string& out, const Divider::PairValues& pair,
                            std::string_view line) const = 0;
    // Writes count pairs made by AppendPair, as Pair would have written them one by one.
    virtual void WritePairs(std::string_view pairs, std::size_t count);
    // Closes the document and writes everything out.
    virtual void End(const Summary& summary) = 0;

private:
    virtual Writer& Out() = 0;
};

// inputsJson: the search's inputs as a JSON object, for the JSON format; circuit: the search's, for
// the records' current and powers.
std::unique_ptr<PairFormat> MakeFormat(Format format, Writer& out, const Divider::WorkingValues& w,
                                       Divider::Variable variable, const Divider::Circuit& circuit,
                                       std::string inputsJson);

}  // namespace Cli
