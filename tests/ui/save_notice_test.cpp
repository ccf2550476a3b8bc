/*
 * Checks that the save notice follows the store's write state. The test flips the store's answer
 * and runs one frame, after which the notice's text object must be on while writes fail and off
 * otherwise.
 */
#include "ui/SaveNoticeBehaviour.hpp"

#include <gtest/gtest.h>

#include "common/UiFixture.hpp"
#include "engine/GameObject.hpp"
#include "engine/Text.hpp"

namespace {

// A store whose disk can be made to refuse writes.
class RefusingStore final : public engine::PreferenceStore {
  public:
    int GetInt(const std::string& key, int d) override { return _inner.GetInt(key, d); }
    void SetInt(const std::string& key, int v) override { _inner.SetInt(key, v); }
    std::string GetString(const std::string& key, const std::string& d) override {
        return _inner.GetString(key, d);
    }
    void SetString(const std::string& key, const std::string& v) override { _inner.SetString(key, v); }
    bool HasKey(const std::string& key) override { return _inner.HasKey(key); }
    void DeleteKey(const std::string& key) override { _inner.DeleteKey(key); }
    void DeleteAll() override { _inner.DeleteAll(); }
    void Save() override {}
    // Only the reported answer changes: values set while refusing still reach the memory store, so
    // reads go on as usual.
    bool WritesFailing() const override { return refusing; }
    bool refusing = false;

  private:
    engine::MemoryPreferenceStore _inner;
};

class SaveNotice : public testing_support::UiFixture {};

}  // namespace

TEST_F(SaveNotice, ShowsWhileWritesFailAndGoesOnceOneSucceeds) {
    RefusingStore store;
    auto* text = engine::GameObject::Create("SaveNoticeText")->AddComponent<engine::Text>();
    // The behaviour sits on an object of its own, apart from the text. Switching the text's object
    // off therefore does not switch off the behaviour that has to bring it back.
    engine::GameObject::Create("SaveNotice")->AddComponent<SaveNoticeBehaviour>(store, *text);
    engine->RunFrames(2);
    EXPECT_FALSE(text->GetGameObject()->ActiveSelf());
    store.refusing = true;
    engine->RunFrames(1);
    EXPECT_TRUE(text->GetGameObject()->ActiveSelf());
    store.refusing = false;
    engine->RunFrames(1);
    EXPECT_FALSE(text->GetGameObject()->ActiveSelf());
}
