#include "engine/package/AtlasFormat.h"

#include <boost/json.hpp>

namespace json = boost::json;

namespace engine::package {

std::string AtlasRecord::write() const {
    json::object root;
    root["name"] = name;
    root["filter"] = point ? "point" : "bilinear";
    root["scale"] = scale;
    json::array ps;
    for (auto& p : pages) ps.push_back(json::value(p));
    root["pages"] = std::move(ps);
    json::array rs;
    for (auto& r : regions) {
        json::object o{{"name", r.name}, {"page", r.page}, {"x", r.x}, {"y", r.y}, {"w", r.w}, {"h", r.h}};
        if (r.pivotX != 0.5f || r.pivotY != 0.5f) o["pivot"] = json::array{r.pivotX, r.pivotY};
        if (r.borderLeft || r.borderRight || r.borderTop || r.borderBottom)
            o["border"] = json::array{r.borderLeft, r.borderRight, r.borderTop, r.borderBottom};
        if (r.code) o["code"] = static_cast<uint32_t>(r.code);
        rs.push_back(std::move(o));
    }
    root["regions"] = std::move(rs);
    return json::serialize(root);
}

std::optional<AtlasRecord> AtlasRecord::parse(std::string_view text, std::string* error) {
    boost::system::error_code ec;
    json::value value = json::parse(text, ec);
    if (ec || !value.is_object()) {
        if (error) *error = "region table is not a JSON object";
        return std::nullopt;
    }
    try {
        auto& root = value.as_object();
        AtlasRecord a;
        a.name = root.at("name").as_string();
        a.point = root.at("filter").as_string() == "point";
        a.scale = root.at("scale").to_number<float>();
        for (auto& p : root.at("pages").as_array()) a.pages.emplace_back(p.as_string());
        for (auto& rv : root.at("regions").as_array()) {
            auto& o = rv.as_object();
            RegionRecord r;
            r.name = o.at("name").as_string();
            r.page = o.at("page").to_number<int>();
            r.x = o.at("x").to_number<int>();
            r.y = o.at("y").to_number<int>();
            r.w = o.at("w").to_number<int>();
            r.h = o.at("h").to_number<int>();
            if (auto* p = o.if_contains("pivot")) {
                r.pivotX = p->as_array().at(0).to_number<float>();
                r.pivotY = p->as_array().at(1).to_number<float>();
            }
            if (auto* b = o.if_contains("border")) {
                auto& arr = b->as_array();
                r.borderLeft = arr.at(0).to_number<int>();
                r.borderRight = arr.at(1).to_number<int>();
                r.borderTop = arr.at(2).to_number<int>();
                r.borderBottom = arr.at(3).to_number<int>();
            }
            if (auto* c = o.if_contains("code")) r.code = c->to_number<uint32_t>();
            if (r.page < 0 || static_cast<size_t>(r.page) >= a.pages.size())
                throw std::runtime_error("region \"" + r.name + "\" lies on a page that does not exist");
            a.regions.push_back(std::move(r));
        }
        return a;
    } catch (const std::exception& e) {
        if (error) *error = std::string("region table: ") + e.what();
        return std::nullopt;
    }
}

}  // namespace engine::package
