// SPDX-License-Identifier: MIT
// Options as the commands read them: the text given, or none.
#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <string>

namespace Cli {

using Text = std::optional<std::string>;

// An option taking one value into to; type is the value as users type it ("V", "MIN:MAX|R").
// The parser takes the next argument as the value whatever it is: an option's name there
// means the value is missing.
inline CLI::Option* AddText(CLI::App* app, const std::string& name, Text& to, const std::string& help,
                            const std::string& type) {
    const std::string missing = "a value is required (" + type + ")";
    const auto notAnOption = [missing](const std::string& text) {
        return text.rfind("--", 0) == 0 ? missing : std::string();
    };
    return app
        ->add_option_function<std::string>(
            name, [&to](const std::string& text) { to = text; }, help)
        ->type_name(type)
        ->check(CLI::Validator(notAnOption, ""));
}

}  // namespace Cli
