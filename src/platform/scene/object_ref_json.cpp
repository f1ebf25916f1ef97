// References to scene objects in records: written by id, read back only when
// the object is of this run. Here rather than with the serializer, which
// knows nothing of scenes.
#include <system_error>

#include "platform/core/charconv.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/store/record_json_impl.h"

namespace regrow::record_json {

namespace {
unsigned long long IdOf(const ObjectRef& v) {
    const SceneObject* obj = v.get();
    return obj ? obj->id() : 0ull;
}
}  // namespace

void WriteValue(Writer& w, const ObjectRef& v) {
    static constexpr std::string_view kOpen = "{\"instanceID\":";
    w.Raw(kOpen.data(), kOpen.size());
    w.Integer(IdOf(v));
    w.Put('}');
}

bool Take(unsigned long long& kept, const ObjectRef& v) { return Take(kept, IdOf(v)); }

bool ReadValue(Tape& t, ObjectRef& v, const RecordContext& ctx) {
    const Tape::Token* begin = t.Next();
    if (!begin) return false;
    if (begin->kind == Tape::Kind::Null) {
        v = ObjectRef();
        return true;
    }
    if (begin->kind != Tape::Kind::ObjectBegin) return false;
    bool haveId = false;
    unsigned long long id = 0;
    for (;;) {
        const Tape::Token* key = t.Next();
        if (!key) return false;
        if (key->kind == Tape::Kind::ObjectEnd) break;
        if (key->kind != Tape::Kind::Key) return false;
        if (t.Text(*key) != "instanceID") {
            if (!t.SkipValue()) return false;
            continue;
        }
        const Tape::Token* number = t.Next();
        if (!number || number->kind != Tape::Kind::Number) return false;
        const std::string_view s = t.Text(*number);
        if (!port::ReadWhole(s, id)) return false;
        haveId = true;
    }
    if (!haveId) return false;
    // Ids differ between runs: only an object of this run can match.
    v = ObjectRef(id != 0 && ctx.scene ? ctx.scene->FindById(id) : nullptr);
    return true;
}

}  // namespace regrow::record_json
