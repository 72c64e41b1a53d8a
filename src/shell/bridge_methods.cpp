/*
 * Turns a call by name from the page into a call on the bridge object. A fixed table pairs each
 * name with its argument limits and a small function that reads the arguments and calls the
 * method. invoke_bridge_method finds the entry, has the argument list counted, then runs that
 * function, whose readers check the kind of each value. Arguments are read before the method is
 * entered, so a refused call never starts the operation.
 */
#include "shell/bridge_methods.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace pellum::shell {
namespace {

// The page's arguments of one call. A JSON null stands for an argument the page
// left out (JSON.stringify writes undefined as null in an array).
class Arguments {
public:
    Arguments(const std::string& method, const Json& values, std::size_t required, std::size_t allowed)
        : method_(method), values_(values) {
        if (!values_.is_array()) fail("argumennya bukan daftar");
        // Nulls count as entries here. With limits 3 and 4, a list of two is refused with "perlu 3
        // sampai 4 argumen, bukan 2", while a null in a required place passes and is refused later
        // by at().
        if (values_.size() < required || values_.size() > allowed)
            fail("perlu " + count_text(required, allowed) + ", bukan " + std::to_string(values_.size()));
    }

    std::string text(std::size_t index) const {
        const Json& value = at(index);
        if (!value.is_string()) fail(ordinal(index) + " harus berupa teks");
        return value.get<std::string>();
    }

    // The fallback covers only a missing or null argument; a value of another kind is still
    // refused.
    std::string text_or(std::size_t index, const std::string& fallback) const {
        return given(index) ? text(index) : fallback;
    }

    // Keeps a left-out argument apart from an empty text: null gives nullopt, "" gives an empty
    // string.
    std::optional<std::string> optional_text(std::size_t index) const {
        if (!given(index)) return std::nullopt;
        return text(index);
    }

    std::vector<std::string> texts(std::size_t index) const {
        const Json& value = at(index);
        const auto all_texts = [](const Json& list) {
            return std::all_of(list.begin(), list.end(), [](const Json& item) { return item.is_string(); });
        };
        // The array test must come first, because iterating a JSON object would visit its values.
        // An empty list is accepted.
        if (!value.is_array() || !all_texts(value))
            fail(ordinal(index) + " harus berupa daftar teks");
        return value.get<std::vector<std::string>>();
    }

    // Stricter than truth_or: a number or a text such as "true" is refused here.
    bool flag_or(std::size_t index, bool fallback) const {
        if (!given(index)) return fallback;
        const Json& value = at(index);
        if (!value.is_boolean()) fail(ordinal(index) + " harus true atau false");
        return value.get<bool>();
    }

    // The page may send any truth value; it counts the way the page's script counts it.
    bool truth_or(std::size_t index, bool fallback) const {
        if (!given(index)) return fallback;
        const Json& value = at(index);
        if (value.is_boolean()) return value.get<bool>();
        if (value.is_number()) return value.get<double>() != 0.0;
        // As in JavaScript, the texts "0" and "false" count as true because they are not empty.
        if (value.is_string()) return !value.get<std::string>().empty();
        return true;  // lists and maps
    }

private:
    // The range test must come first: indexing a const JSON array past its end is undefined.
    bool given(std::size_t index) const { return index < values_.size() && !values_[index].is_null(); }

    // The readers fetch their values through here, so a missing or null argument is refused before
    // its kind is looked at.
    const Json& at(std::size_t index) const {
        if (!given(index)) fail(ordinal(index) + " tidak ada");
        return values_[index];
    }

    [[noreturn]] void fail(const std::string& why) const {
        throw BridgeCallError("Panggilan " + method_ + " ditolak: " + why + ".");
    }

    // Messages count from 1, so index 0 reads "argumen ke-1".
    static std::string ordinal(std::size_t index) { return "argumen ke-" + std::to_string(index + 1); }

    static std::string count_text(std::size_t required, std::size_t allowed) {
        if (required == allowed) return std::to_string(allowed) + " argumen";
        return std::to_string(required) + " sampai " + std::to_string(allowed) + " argumen";
    }

    // References, not copies: the name and the list must outlive this object, as they do within
    // invoke_bridge_method.
    const std::string& method_;
    const Json& values_;
};

// Both limits are inclusive; equal limits mean an exact count. `run` may rely on the count having
// been checked, but not on the kinds.
struct BridgeMethod {
    std::string name;
    std::size_t required;
    std::size_t allowed;
    std::function<Json(PellumDesktopAPI&, const Arguments&)> run;
};

const std::vector<BridgeMethod>& bridge_methods() {
    using Api = PellumDesktopAPI;
    using Args = Arguments;
    // Built on the first call and kept until the program ends, so references to it stay valid.
    // Adding an entry here opens that method to the page.
    static const std::vector<BridgeMethod> methods{
        {"init_app", 0, 0, [](Api& api, const Args&) { return api.init_app(); }},
        {"toggle_theme", 0, 0, [](Api& api, const Args&) { return Json(api.toggle_theme()); }},
        {"pick_excel_file", 1, 1, [](Api& api, const Args& a) { return api.pick_excel_file(a.text(0)); }},
        {"download_template", 1, 1, [](Api& api, const Args& a) { return api.download_template(a.text(0)); }},
        {"open_output_folder", 0, 0, [](Api& api, const Args&) { return api.open_output_folder(); }},
        {"open_whatsapp", 0, 0, [](Api& api, const Args&) { return api.open_whatsapp(); }},
        {"open_pdf_guide", 0, 0, [](Api& api, const Args&) { return api.open_pdf_guide(); }},
        {"get_telegram_settings", 0, 0, [](Api& api, const Args&) { return api.get_telegram_settings(); }},
        {"test_telegram", 2, 2,
         [](Api& api, const Args& a) { return api.test_telegram(a.optional_text(0), a.optional_text(1)); }},
        {"save_telegram", 2, 2,
         [](Api& api, const Args& a) { return api.save_telegram(a.optional_text(0), a.optional_text(1)); }},
        {"prepare_mission", 1, 1, [](Api& api, const Args& a) { return api.prepare_mission(a.text(0)); }},
        {"execute_period_mission", 3, 4,
         [](Api& api, const Args& a) {
             // The fourth argument may be left out and then counts as false. C++ does not fix the
             // order in which these readers run, so with two bad arguments either may be the one
             // named.
             return api.execute_period_mission(a.text(0), a.text(1), a.texts(2), a.truth_or(3, false));
         }},
        {"execute_credit_mission", 1, 1,
         [](Api& api, const Args& a) { return api.execute_credit_mission(a.text(0)); }},
        {"check_for_update", 0, 1, [](Api& api, const Args& a) { return api.check_for_update(a.flag_or(0, false)); }},
        {"open_update_url", 0, 1, [](Api& api, const Args& a) { return api.open_update_url(a.text_or(0, "")); }},
        {"start_auto_update", 0, 0, [](Api& api, const Args&) { return api.start_auto_update(); }},
    };
    return methods;
}

}  // namespace

const std::vector<std::string>& bridge_method_names() {
    // Derived from the table, so the published names and the callable ones cannot drift apart.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const auto& method : bridge_methods()) all.push_back(method.name);
        return all;
    }();
    return names;
}

Json invoke_bridge_method(PellumDesktopAPI& api, const std::string& name, const Json& args_array) {
    const auto& methods = bridge_methods();
    // The match is exact, upper and lower case included.
    const auto method = std::find_if(methods.begin(), methods.end(), [&](const auto& m) { return m.name == name; });
    if (method == methods.end()) throw BridgeCallError("Panggilan " + name + " tidak dikenal oleh aplikasi.");
    const Arguments arguments(name, args_array, method->required, method->allowed);
    return method->run(api, arguments);
}

}  // namespace pellum::shell
