#pragma once
// The one error an asset folder can raise: which file, which field, what was expected.

#include <stdexcept>
#include <string>

// Thrown by the asset loader; what() reads "file: field: expected ...".
class AssetError : public std::runtime_error {
  public:
    AssetError(std::string file, std::string field, std::string expected)
        : std::runtime_error(Compose(file, field, expected)),
          _file(std::move(file)),
          _field(std::move(field)),
          _expected(std::move(expected)) {}

    const std::string& File() const { return _file; }
    const std::string& Field() const { return _field; }  // empty when the whole file is at fault
    const std::string& Expected() const { return _expected; }

  private:
    static std::string Compose(const std::string& file, const std::string& field,
                               const std::string& expected) {
        return field.empty() ? file + ": " + expected : file + ": " + field + ": " + expected;
    }

    std::string _file, _field, _expected;
};
