/*
 * Turns fault texts from the command line into rules, decides which rules act on a request and
 * damages reply frames accordingly. A text is NAME, NAME:CMD or NAME:CMD:N; an empty command in
 * the rule matches every command, and n = 0 means no count was given. SimFaults gathers the rules,
 * SimFaultCounter::Take counts matching requests per rule and returns the faults that act, and
 * SpoilFrame applies those that change a finished frame.
 */
#include "sim/sim_faults.h"

#include <cctype>
#include <iterator>
#include <string>

#include "platform/format.h"
#include "sim/option_read.h"

namespace {

// What a fault's name may carry behind it.
enum class Scope {
    reply,   // CMD and N
    noCount, // CMD only
    run,     // neither: the fault acts on the whole run
};

struct FaultName {
    SimFault fault;
    const char* name;
    Scope scope;
};

// The scope decides which parts SimFaultRuleFromText accepts behind a name. Two names may lead to
// the same fault, as drop and dropmid do, and the help text lists the names in this order.
constexpr FaultName kFaultNames[] = {
    {SimFault::badsum, "badsum", Scope::reply},
    {SimFault::lowersum, "lowersum", Scope::reply},
    {SimFault::nocr, "nocr", Scope::reply},
    {SimFault::hugelen, "hugelen", Scope::reply},
    {SimFault::shortlen, "shortlen", Scope::reply},
    {SimFault::frameshort, "frameshort", Scope::reply},
    {SimFault::trickle, "trickle", Scope::reply},
    {SimFault::drop, "drop", Scope::reply},
    {SimFault::drop, "dropmid", Scope::reply},
    {SimFault::fullsize, "fullsize", Scope::reply},
    {SimFault::silent, "silent", Scope::reply},
    {SimFault::busy, "busy", Scope::reply},
    {SimFault::busyforever, "busyforever", Scope::noCount},
    {SimFault::refuse, "refuse", Scope::reply},
    {SimFault::refuse50, "refuse50", Scope::reply},
    {SimFault::refuse60, "refuse60", Scope::reply},
    {SimFault::late, "late", Scope::reply},
    {SimFault::hold, "hold", Scope::reply},
    {SimFault::lenlong, "lenlong", Scope::reply},
    {SimFault::lenshort, "lenshort", Scope::reply},
    {SimFault::zerototal, "zerototal", Scope::reply},
    {SimFault::shortlist, "shortlist", Scope::reply},
    {SimFault::hostile, "hostile", Scope::reply},
    {SimFault::noclose, "noclose", Scope::reply},
    {SimFault::gone, "gone", Scope::reply},
    {SimFault::dupsearch, "dupsearch", Scope::run},
    {SimFault::searchdelay, "searchdelay", Scope::run},
    {SimFault::pushdrop, "pushdrop", Scope::run},
    {SimFault::pushstall, "pushstall", Scope::run},
    {SimFault::badindex, "badindex", Scope::run},
    {SimFault::hugeparts, "hugeparts", Scope::run},
    {SimFault::longlen, "longlen", Scope::run},
    {SimFault::badname, "badname", Scope::run},
    {SimFault::n10, "n10", Scope::run},
};

// The largest N: far beyond any run, far below an overflow of the count.
constexpr long kMostRequests = 1000000000;

bool IsCommandWord(std::string_view word)
{
    if (word.size() != 3)
        return false;
    // The cast is needed because isgraph is undefined for negative char values. Blanks are
    // refused, so a shorter command cannot be given padded.
    for (const char c : word)
        if (!std::isgraph(static_cast<unsigned char>(c)) || c == ':')
            return false;
    return true;
}

} // namespace

std::optional<SimFaultRule> SimFaultRuleFromText(std::string_view text, std::string& error)
{
    const size_t firstColon = text.find(':');
    // Without a colon the position is npos and substr takes the whole text.
    const std::string_view name = text.substr(0, firstColon);
    const FaultName* found = nullptr;
    for (const FaultName& f : kFaultNames)
        if (name == f.name)
            found = &f;
    if (!found) {
        error = "unknown fault: " + std::string(name);
        return std::nullopt;
    }
    SimFaultRule rule{found->fault, {}, 0};
    if (firstColon == std::string_view::npos)
        return rule;
    // Such a fault is not tied to one request, so a command behind it is an error rather than
    // ignored.
    if (found->scope == Scope::run) {
        error = "the fault " + std::string(name) + " takes no command: " + std::string(text);
        return std::nullopt;
    }
    const std::string_view rest = text.substr(firstColon + 1);
    const size_t secondColon = rest.find(':');
    rule.command = rest.substr(0, secondColon);
    if (!IsCommandWord(rule.command)) {
        error = "not a command word of three characters: " + std::string(text);
        return std::nullopt;
    }
    if (secondColon == std::string_view::npos)
        return rule;
    // ReadDecimal needs a closing null, which a view into text does not promise. "drop:C71:3"
    // gives the count 3; 0 is refused because it stands for no count, and busyforever takes none.
    const std::string count(rest.substr(secondColon + 1));
    if (found->scope != Scope::reply || !ReadDecimal(count.c_str(), 1, kMostRequests, rule.n)) {
        error = "bad count: " + std::string(text);
        return std::nullopt;
    }
    return rule;
}

// The first line gets no indent, so the caller must have placed it. width must not be below
// indent, as the difference is unsigned.
std::string SimFaultNames(size_t indent, size_t width)
{
    std::string names;
    size_t lineStart = 0;
    for (const FaultName& f : kFaultNames) {
        const std::string name = std::string(f.name) + (&f == std::end(kFaultNames) - 1 ? "" : ",");
        // The extra 1 is the blank before the name. With 30 columns left by the indent, a line of
        // 24 and "badsum," make 24 + 7 + 1 = 32, so the name moves down. A name too long for a
        // line still goes on one, without an empty line before it.
        if (names.size() - lineStart + name.size() + 1 > width - indent && names.size() > lineStart) {
            names += "\n" + std::string(indent, ' ');
            lineStart = names.size();
        } else if (names.size() > lineStart) {
            names += ' ';
        }
        names += name;
    }
    return names;
}

void SimFaults::Add(const SimFaultRule& rule)
{
    rules_.push_back(rule);
    // any_ joins the faults of all rules, whatever their command or count.
    any_.Add(rule.fault);
}

// Each call counts as one request, so it must be made once per request. Rules for the same command
// count separately, by their place in the list.
SimFaultSet SimFaultCounter::Take(std::string_view command)
{
    SimFaultSet acting;
    const std::lock_guard lock(mutex_);
    const std::vector<SimFaultRule>& rules = faults_.Rules();
    for (size_t i = 0; i < rules.size(); ++i) {
        const SimFaultRule& rule = rules[i];
        if (!rule.command.empty() && rule.command != command)
            continue;
        const bool busy = rule.fault == SimFault::busy;
        // busy counts differently: "busy:C71:3" acts on the first three C71 requests, "drop:C71:3"
        // on the third alone. busy without a number acts once, other faults without one act every
        // time.
        const long n = busy && rule.n == 0 ? 1 : rule.n;
        const long hit = ++hits_[i];
        if (n == 0 || (busy ? hit <= n : hit == n))
            acting.Add(rule.fault);
        // Past its last use the count stays put, so a long run never overflows it.
        if (n != 0 && hit > n)
            hits_[i] = n + 1;
    }
    return acting;
}

// Expects a complete frame of at least 12 characters, as the positions are taken from both ends
// without a check. The frame keeps its size, and the checksum is not computed again after a
// change.
void SpoilFrame(const SimFaultSet& faults, std::string& frame)
{
    // A frame: ':' 8 length digits ... 2 checksum digits, CR.
    const size_t sumAt = frame.size() - 3;
    // Only the second digit changes, so the sum is surely different: "3A" becomes "30" and "30"
    // becomes "31".
    if (faults.Has(SimFault::badsum))
        frame[sumAt + 1] = frame[sumAt + 1] == '0' ? '1' : '0';
    // This shows only when the sum has a letter: "3A" becomes "3a", but "30" stays.
    if (faults.Has(SimFault::lowersum))
        for (size_t i = sumAt; i < sumAt + 2; ++i)
            frame[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(frame[i])));
    if (faults.Has(SimFault::nocr))
        frame.back() = '\n';
    // The three length faults write the same eight digits, so when several act the last one below
    // wins.
    if (faults.Has(SimFault::hugelen))
        frame.replace(1, 8, "ffffffff");
    if (faults.Has(SimFault::shortlen))
        frame.replace(1, 8, "00000005");
    // A frame of 20 bytes gets the length 17, written "00000011".
    if (faults.Has(SimFault::frameshort))
        frame.replace(1, 8, Format("%08zx", frame.size() - 3));
}
