/*
 * Turns a SoundBankData into the chunked bytes of a bank file and back, and hashes names into
 * identifiers. Writing builds a chunk's payload in a scratch vector, then copies it out behind its
 * tag and size. Reading runs one cursor over the file and a second one over a chunk's payload, and
 * hands the latter to the reader for that tag. The readers fill a local bank that reaches the
 * caller only after the whole input has passed. Field order is agreed only by the writer and the
 * readers doing the same steps, so a change to one needs the same change in the other.
 */
#include "platform/audio/SoundBank.h"

#include <cmath>
#include <cstring>

namespace soundengine {
namespace {

void PutU8(std::vector<uint8_t>& out, uint8_t v) { out.push_back(v); }
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void PutF32(std::vector<uint8_t>& out, float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, 4);
    PutU32(out, bits);
}
// Cuts the text at 65535 bytes so that the u16 count always equals the number of bytes that
// follow; a wrapped count would shift the reading of all later fields.
void PutText(std::vector<uint8_t>& out, const std::string& text) {
    const size_t n = text.size() > 0xFFFF ? 0xFFFF : text.size();
    PutU16(out, uint16_t(n));
    out.insert(out.end(), text.begin(), text.begin() + long(n));
}
void PutChunk(std::vector<uint8_t>& out, const char tag[4], const std::vector<uint8_t>& payload) {
    out.insert(out.end(), tag, tag + 4);
    PutU32(out, uint32_t(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
}

// A bounded cursor: every read checks the bytes left first.
class BankCursor {
  public:
    BankCursor(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    // Cannot wrap below zero, because pos_ moves only after a check that enough bytes are left.
    size_t Left() const { return size_ - pos_; }
    bool U8(uint8_t* v) {
        if (Left() < 1) return false;
        *v = data_[pos_++];
        return true;
    }
    bool U16(uint16_t* v) {
        if (Left() < 2) return false;
        *v = uint16_t(data_[pos_] | (data_[pos_ + 1] << 8));
        pos_ += 2;
        return true;
    }
    bool U32(uint32_t* v) {
        if (Left() < 4) return false;
        *v = uint32_t(data_[pos_]) | (uint32_t(data_[pos_ + 1]) << 8) | (uint32_t(data_[pos_ + 2]) << 16) |
             (uint32_t(data_[pos_ + 3]) << 24);
        pos_ += 4;
        return true;
    }
    // Refuses NaN and infinities as well as missing bytes, so the range and distance comparisons
    // in the readers work on ordinary numbers. The four bytes are consumed even when the value is
    // refused.
    bool F32(float* v) {
        uint32_t bits = 0;
        if (!U32(&bits)) return false;
        std::memcpy(v, &bits, 4);
        return std::isfinite(*v);
    }
    // A failure can leave the cursor just past the count, so callers give up on the first false
    // and do not retry.
    bool Text(std::string* v) {
        uint16_t n = 0;
        if (!U16(&n) || n > kMaxBankNameBytes || Left() < n) return false;
        v->assign(reinterpret_cast<const char*>(data_ + pos_), n);
        pos_ += n;
        return true;
    }
    // Hands out a pointer into the input without copying, valid only as long as the caller's
    // buffer; whoever keeps the bytes must copy them.
    bool Bytes(size_t n, const uint8_t** v) {
        if (Left() < n) return false;
        *v = data_ + pos_;
        pos_ += n;
        return true;
    }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// Always returns false, so callers can report and fail in one expression, as in "return Fail(...)"
// or "ok = test || Fail(...)". A null error just drops the message.
bool Fail(std::string* error, const char* what) {
    if (error) *error = what;
    return false;
}

bool ReadParameters(BankCursor& c, SoundBankData& bank, std::string* error) {
    uint32_t count = 0;
    // The limit bounds the loop, and nothing is reserved from the count, so a large count with few
    // bytes behind it fails at the first missing entry.
    if (!c.U32(&count) || count > kMaxBankParameters) return Fail(error, "parameter count");
    for (uint32_t i = 0; i < count; ++i) {
        BankParameter p;
        if (!c.Text(&p.name) || !c.F32(&p.minValue) || !c.F32(&p.maxValue) || !c.F32(&p.defaultValue))
            return Fail(error, "parameter");
        // A range must have a width: min 0 with max 0 is refused, as is a max below the min.
        if (p.name.empty() || !(p.maxValue > p.minValue)) return Fail(error, "parameter range");
        bank.parameters.push_back(std::move(p));
    }
    return true;
}

bool ReadMedia(BankCursor& c, SoundBankData& bank, std::string* error) {
    uint32_t count = 0;
    if (!c.U32(&count) || count > kMaxBankMedia) return Fail(error, "media count");
    for (uint32_t i = 0; i < count; ++i) {
        BankMedium m;
        uint32_t size = 0;
        const uint8_t* bytes = nullptr;
        // Bytes checks the size against what is left in the chunk before the copy below allocates
        // anything.
        if (!c.Text(&m.name) || !c.U32(&size) || !c.Bytes(size, &bytes)) return Fail(error, "medium");
        m.data.assign(bytes, bytes + size);
        bank.media.push_back(std::move(m));
    }
    return true;
}

bool ReadAction(BankCursor& c, BankAction& a, std::string* error) {
    uint8_t kind = 0, scope = 0;
    // The bytes are checked before the casts, so the enums hold only named values. The test relies
    // on StopAll and Global being the highest values; a new kind placed after StopAll must move
    // this bound, or the reader refuses it.
    if (!c.U8(&kind) || !c.U8(&scope) || kind > uint8_t(ActionKind::StopAll) || scope > uint8_t(ActionScope::Global))
        return Fail(error, "action kind");
    a.kind = ActionKind(kind);
    a.scope = ActionScope(scope);
    switch (a.kind) {
        case ActionKind::Play: {
            uint8_t looping = 0, positioned = 0;
            // The medium index is not checked here, because the media chunk may come after the
            // events; ReadSoundBank checks it once all chunks are read.
            if (!c.U32(&a.medium) || !c.U8(&looping) || !c.Text(&a.volumeParameter) || !c.U8(&positioned) ||
                !c.F32(&a.minDistance) || !c.F32(&a.maxDistance))
                return Fail(error, "play action");
            a.looping = looping != 0;
            a.positioned = positioned != 0;
            // Equal distances pass, while a min of 5 with a max of 2 does not.
            if (a.minDistance < 0.0f || a.maxDistance < a.minDistance) return Fail(error, "play distances");
            return true;
        }
        case ActionKind::Stop:
        case ActionKind::Pause:
        case ActionKind::Resume:
            if (!c.Text(&a.target) || !c.U32(&a.transitionMs) || a.target.empty()) return Fail(error, "event action");
            return true;
        case ActionKind::StopAll:
            return true;
    }
    return Fail(error, "action kind");
}

bool ReadEvents(BankCursor& c, SoundBankData& bank, std::string* error) {
    uint32_t count = 0;
    if (!c.U32(&count) || count > kMaxBankEvents) return Fail(error, "event count");
    for (uint32_t i = 0; i < count; ++i) {
        BankEvent e;
        uint16_t actions = 0;
        if (!c.Text(&e.name) || e.name.empty() || !c.U16(&actions) || actions > kMaxEventActions)
            return Fail(error, "event");
        for (uint16_t j = 0; j < actions; ++j) {
            BankAction a;
            // ReadAction has already set the error, so it is passed on unchanged.
            if (!ReadAction(c, a, error)) return false;
            e.actions.push_back(std::move(a));
        }
        bank.events.push_back(std::move(e));
    }
    return true;
}

}  // namespace

std::vector<uint8_t> WriteSoundBank(const SoundBankData& bank) {
    std::vector<uint8_t> out = {'M', 'S', 'B', 'K'};
    PutU32(out, kSoundBankVersion);
    // The chunk count is written ahead of the chunks and must match the number of PutChunk calls
    // below; a reader stops after this many.
    PutU32(out, 4);
    std::vector<uint8_t> chunk;
    PutText(chunk, bank.name);
    PutChunk(out, "NAME", chunk);

    chunk.clear();
    PutU32(chunk, uint32_t(bank.parameters.size()));
    for (const BankParameter& p : bank.parameters) {
        PutText(chunk, p.name);
        PutF32(chunk, p.minValue);
        PutF32(chunk, p.maxValue);
        PutF32(chunk, p.defaultValue);
    }
    PutChunk(out, "PARM", chunk);

    chunk.clear();
    PutU32(chunk, uint32_t(bank.media.size()));
    for (const BankMedium& m : bank.media) {
        PutText(chunk, m.name);
        PutU32(chunk, uint32_t(m.data.size()));
        chunk.insert(chunk.end(), m.data.begin(), m.data.end());
    }
    PutChunk(out, "MDIA", chunk);

    chunk.clear();
    PutU32(chunk, uint32_t(bank.events.size()));
    for (const BankEvent& e : bank.events) {
        PutText(chunk, e.name);
        PutU16(chunk, uint16_t(e.actions.size()));
        for (const BankAction& a : e.actions) {
            PutU8(chunk, uint8_t(a.kind));
            PutU8(chunk, uint8_t(a.scope));
            // The fields written for a kind must follow the order in which ReadAction takes them,
            // since no tag or length separates one action from the next.
            switch (a.kind) {
                case ActionKind::Play:
                    PutU32(chunk, a.medium);
                    PutU8(chunk, a.looping ? 1 : 0);
                    PutText(chunk, a.volumeParameter);
                    PutU8(chunk, a.positioned ? 1 : 0);
                    PutF32(chunk, a.minDistance);
                    PutF32(chunk, a.maxDistance);
                    break;
                case ActionKind::Stop:
                case ActionKind::Pause:
                case ActionKind::Resume:
                    PutText(chunk, a.target);
                    PutU32(chunk, a.transitionMs);
                    break;
                case ActionKind::StopAll:
                    break;
            }
        }
    }
    PutChunk(out, "EVNT", chunk);
    return out;
}

BankReadStatus ReadSoundBank(const uint8_t* data, size_t size, SoundBankData* out, std::string* error) {
    *out = SoundBankData();
    BankCursor file(data, size);
    const uint8_t* magic = nullptr;
    uint32_t version = 0, chunks = 0;
    if (!file.Bytes(4, &magic) || std::memcmp(magic, "MSBK", 4) != 0) {
        Fail(error, "not a sound bank");
        return BankReadStatus::Malformed;
    }
    if (!file.U32(&version)) {
        Fail(error, "header");
        return BankReadStatus::Malformed;
    }
    // The version is judged before anything after it is read, so a bank of another version reports
    // WrongVersion rather than Malformed, whatever its layout.
    if (version != kSoundBankVersion) {
        Fail(error, "version");
        return BankReadStatus::WrongVersion;
    }
    // Parsing fills this local bank, so a failure halfway leaves the caller's bank empty and not
    // partly filled.
    SoundBankData bank;
    bool named = false;
    bool ok = file.U32(&chunks) || Fail(error, "header");
    for (uint32_t i = 0; ok && i < chunks; ++i) {
        const uint8_t* tag = nullptr;
        const uint8_t* payload = nullptr;
        uint32_t chunkSize = 0;
        if (!file.Bytes(4, &tag) || !file.U32(&chunkSize) || !file.Bytes(chunkSize, &payload)) {
            ok = Fail(error, "chunk");
            break;
        }
        // The payload gets its own cursor, so a wrong count inside a chunk cannot read into the
        // next one. The file cursor is already past the payload, which is also how an unknown tag
        // gets skipped.
        BankCursor c(payload, chunkSize);
        if (std::memcmp(tag, "NAME", 4) == 0) {
            ok = (c.Text(&bank.name) && !bank.name.empty()) || Fail(error, "bank name");
            named = true;
        } else if (std::memcmp(tag, "PARM", 4) == 0) {
            // The readers append to the bank's lists, so a repeated chunk adds its entries after
            // the earlier ones, and media indices count through the joined list.
            ok = ReadParameters(c, bank, error);
        } else if (std::memcmp(tag, "MDIA", 4) == 0) {
            ok = ReadMedia(c, bank, error);
        } else if (std::memcmp(tag, "EVNT", 4) == 0) {
            ok = ReadEvents(c, bank, error);
        }
        // Only the name chunk must be used up exactly: the text "ab" takes 2 + 2 = 4 bytes, and a
        // chunk size of 5 is refused. Bytes left over in other chunks are ignored.
        if (ok && c.Left() != 0 && std::memcmp(tag, "NAME", 4) == 0) ok = Fail(error, "bank name");
    }
    // The name chunk is required but may stand anywhere among the chunks, so its absence shows
    // only after the loop.
    if (ok && !named) ok = Fail(error, "bank name");
    // Play actions name media of this bank only.
    for (const BankEvent& e : bank.events)
        for (const BankAction& a : e.actions)
            if (ok && a.kind == ActionKind::Play && a.medium >= bank.media.size()) ok = Fail(error, "medium index");
    if (!ok) return BankReadStatus::Malformed;
    *out = std::move(bank);
    return BankReadStatus::Ok;
}

uint32_t NameId(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (char ch : name) {
        // Going through unsigned char keeps bytes of 0x80 and above from being sign-extended,
        // which would give different hashes on platforms where char is signed.
        unsigned char c = static_cast<unsigned char>(ch);
        // Only A to Z are folded, so "Play" and "PLAY" get the same identifier, while UTF-8
        // letters outside ASCII still differ by case.
        if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

}  // namespace soundengine
