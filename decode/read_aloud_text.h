#pragma once
// The text a voice reads: a body cleaned for reading, with addresses, file endings, group tags and
// common abbreviations spelt out, then cut into sentences. Pure text work, no speech here.
#include <cstddef>
#include <string>
#include <string_view>

// The clean-up (BodyOnly), the remote-picture note dropped, web and mail addresses read with
// " dot ", then the fixed rewrites in their order: file endings, group tags, abbreviations (the
// letter ones as whole words only), blanks after punctuation, line breaks into sentence ends and
// blanks, dash rules and dot runs.
std::string PrepareTextForReading(std::string text);

// The same without the clean-up, for a text that is already plain.
std::string RewriteForReading(std::string text);

// One step of the sentence walk from `begin`: the piece to speak (trimmed, or the untrimmed rest
// when no sentence end is left), whether to speak it (lone marks and empty pieces are not), and
// whether it was the rest. `begin` moves past the piece.
struct SentenceStep {
    std::string piece;
    bool speak = false;
    bool rest = false;
};
SentenceStep NextSentence(std::string_view text, size_t& begin);

// Spoken when the reader asks the reading to stop.
constexpr const char* ReadingStopsText = "Reading stops now.";
