// Content files: scenes, templates and assets in JSON under content/. Parsed files are kept,
// so a template is read once however often it is instantiated.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/registry/proto.h"

namespace aha {

struct ContentError {
    std::string file;  // relative to the content folder
    std::string path;  // inside the file, e.g. "nodes/Box/controllers/LevelDragDrop/wrongEff"
    std::string what;
    std::string ToString() const { return file + ": " + path + ": " + what; }
};

class Content {
  public:
    explicit Content(std::string contentDir);
    ~Content();
    const std::string& dir() const { return dir_; }

    // A scene or template file, relative to the content folder ("levels/level_1.json").
    // Null (with the errors logged once) when the file is missing or broken.
    std::shared_ptr<const Proto> LoadProto(const std::string& file);
    // Starts reading a scene or template file on a worker thread, so that the LoadProto that
    // takes it does not wait (the splash reads the main scene so). Until it is read, any other
    // call here waits for it; its faults are logged by the next call, on that call's thread.
    void Prefetch(const std::string& file);
    bool Prefetched(const std::string& file);  // read, or never asked for: LoadProto would not wait
    Template GetTemplate(const std::string& file);
    Asset* GetAsset(const std::string& file);
    // Scene file by scene name: exact name first, then ignoring case ("PlayOK" finds "PlayOk").
    std::string SceneFile(const std::string& sceneName) const;
    std::vector<std::string> SceneNames() const;

    // Parses text as a file of the given name (tests use it for inline fixtures).
    std::shared_ptr<const Proto> ParseProto(const std::string& file, const std::string& jsonText,
                                            std::vector<ContentError>& errors);
    // Checks every file under the content folder; returns the faults found, and adds what is
    // only worth a warning (a value written at its default) to *warnings.
    std::vector<ContentError> CheckAll(std::vector<ContentError>* warnings = nullptr);
    const std::vector<ContentError>& errors() const { return errors_; }  // every fault met so far
    const std::vector<ContentError>& warnings() const { return warnings_; }
    void Clear();
    struct Impl;

  private:
    std::string dir_;
    Impl* impl_;
    std::vector<ContentError> errors_;
    std::vector<ContentError> warnings_;
};

}  // namespace aha
