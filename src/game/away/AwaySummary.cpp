/*
 * Builds the welcome-back texts from plain numbers, with summaryLines() reworking the one-line
 * text of summaryText() so both keep the same wording.
 */
#include "game/away/AwaySummary.h"

#include "game/economy/moneyUp.h"

namespace roadside::away {

std::string durationText(std::int64_t seconds) {
    // Leftover seconds are dropped: 8059 gives 134 minutes, so "2 h 14 min", and 59 gives "0 min".
    const std::int64_t minutes = seconds / 60;
    const std::int64_t h = minutes / 60, m = minutes % 60;
    if (h == 0) return std::to_string(m) + " min";
    if (m == 0) return std::to_string(h) + " h";
    return std::to_string(h) + " h " + std::to_string(m) + " min";
}

std::string summaryText(std::int64_t seconds, std::int64_t money, std::int64_t cars) {
    std::string amount = moneyUp::moneyText(money);
    // A leading space would part the plus sign from the amount.
    if (!amount.empty() && amount[0] == ' ') amount.erase(0, 1);
    return "While you were away (" + durationText(seconds) + "): +" + amount + ", " + std::to_string(cars) +
           (cars == 1 ? " car" : " cars");
}

std::string summaryLines(std::int64_t seconds, std::int64_t money, std::int64_t cars) {
    std::string text = summaryText(seconds, money, cars);
    // The space two places after the bracket becomes the line break.
    if (auto colon = text.find("): "); colon != std::string::npos) text.replace(colon + 2, 1, "\n");
    return text;
}

std::string capText(std::int64_t capSeconds) {
    return "At most " + durationText(capSeconds) + " are counted.";
}

} // namespace roadside::away
