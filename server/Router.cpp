#include "Router.hpp"

#include <iostream>
#include <string_view>

namespace vz::server {

namespace {

// Routes are regular expressions: the dots of a script's name stand for themselves.
std::string pattern(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (std::string_view(".^$|()[]{}*+?\\").find(c) != std::string_view::npos) out += '\\';
        out += c;
    }
    return out;
}

} // namespace

std::string ScriptRequest::get(const std::string& name) const {
    return request_.has_param(name.c_str()) ? request_.get_param_value(name.c_str()) : "";
}

void Router::add(const std::string& script, Script handler, const std::string& type) {
    auto serve = [script, type, handler = std::move(handler)](const httplib::Request& request,
                                                              httplib::Response& response) {
        try {
            response.set_content(handler(ScriptRequest(request)), type);
        } catch (const std::exception& e) {
            std::cerr << "vocabrazor-server: " << script << " failed: " << e.what() << '\n';
            response.status = 500;
            response.set_content("server error", PLAIN_TEXT);
        }
    };
    server_.Get(pattern(FOLDER + script), serve);
    server_.Post(pattern(FOLDER + script), serve);
}

} // namespace vz::server
