/*
 * Builds, checks and reads back the "n- name" captions of savepoints, and keeps one session's
 * captions in a vector indexed by number minus one. set fills a slot, listed stops at the first
 * unfilled slot, and truncateFrom drops a slot and every later one, so the listed captions always
 * run without a gap from 1.
 */
#include "session/logic/savepoints.h"

#include <cctype>

#include "session/logic/run_text.h"

namespace orv::session {

std::string savepointCaption(int number, const std::string& name) {
    return std::to_string(number) + "- " + name;
}

bool isValidSavepointName(const std::string& name) {
    // An empty name and one longer than 128 bytes fail before any character is looked at.
    if (name.empty() || name.size() > 128) return false;
    if (!std::isalpha(static_cast<unsigned char>(name[0]))) return false;
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '_' && c != '$' && c != '#') return false;
    return true;
}

std::optional<SavepointEntry> parseSavepointCaption(const std::string& caption) {
    std::string text;
    for (char c : caption)
        if (c != '&') text += c;
    // Example: "&1- ANTES" becomes "1- ANTES", the dash is at 1, so the number text is "1" and the
    // name "ANTES". With no dash, substr(0, npos) takes the whole text, so "3" reads as number 3
    // with an empty name.
    auto dash = text.find('-');
    std::string numberText = trimBlanks(text.substr(0, dash));
    if (numberText.empty()) return std::nullopt;
    for (unsigned char c : numberText)
        if (!std::isdigit(c)) return std::nullopt;
    SavepointEntry entry;
    entry.number = std::stoi(numberText);
    if (dash != std::string::npos) {
        std::string rest = text.substr(dash + 1);
        // The name stops at the next "-", so "2- X - extra" gives "X".
        entry.name = trimBlanks(rest.substr(0, rest.find('-')));
    }
    return entry;
}

void SavepointCaptions::set(int number, const std::string& name) {
    if (number < 1) return;
    // Growing pads with empty strings, which listed treats as the end of the list.
    if (captions_.size() < static_cast<std::size_t>(number)) captions_.resize(number);
    captions_[number - 1] = savepointCaption(number, name);
}

std::vector<std::string> SavepointCaptions::listed() const {
    std::vector<std::string> out;
    for (const auto& caption : captions_) {
        if (caption.empty()) break;
        out.push_back(caption);
    }
    return out;
}

void SavepointCaptions::truncateFrom(int number) {
    if (number < 1) number = 1;
    // Example: truncateFrom(3) on five captions resizes to 2, keeping savepoints 1 and 2; with
    // fewer than number captions nothing changes.
    if (captions_.size() >= static_cast<std::size_t>(number)) captions_.resize(number - 1);
}

}  // namespace orv::session
