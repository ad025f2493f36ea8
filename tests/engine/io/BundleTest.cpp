/*
 * Writes small bundles into a temporary directory, as a folder or a zip archive, and checks how
 * they load, hand out assets, fail and close. bundle.json lists the assets with their class and
 * file; LoadFromFile checks that list, and Get reads an asset's file as the class asked for.
 * Asynchronous requests finish only when the harness runs a frame, so those tests look at a
 * request before and after Frame. Damaged manifests go through the same fixture as parameters.
 */
#include "engine/io/Bundle.h"
#include "engine/core/Engine.h"
#include "engine/core/Exception.h"
#include "engine/core/SceneObject.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using engine::Bundle;
using engine::BundleManifest;
using engine::DataAsset;
using engine::SceneObject;

namespace
{
// One entry for each kind of asset the tests ask for. "notes" gives no path, so its name serves as
// its path.
const char* GunManifest = R"({"bundle": "guns", "dependencies": ["common"],
  "assets": [{"name": "ump", "path": "Gun/ump", "type": "SceneObject", "file": "Gun/ump.json"},
             {"name": "notes", "type": "DataAsset", "file": "notes.txt"},
             {"name": "AssetBundleManifest", "type": "BundleManifest", "file": "deps.json"}]})";
const char* UmpTemplate =
    R"({"format": 1, "objects": [{"name": "ump", "tag": "Gun", "children": [{"name": "Muzzle"}]}]})";
// The dependencies of "guns" differ from those in its own manifest, so the tests can tell which
// source an answer came from. "base" is only a dependency and must not appear among the bundle
// names.
const char* Deps = R"({"bundles": [{"name": "common"}, {"name": "guns", "dependencies": ["base", "common"]}]})";

void Write(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything loads it.
    std::ofstream(file, std::ios::binary) << text;
}

// Returns nothing because the ASSERT macros leave the function with a plain return. A failure here
// ends the helper, not the calling test.
void WriteZip(const fs::path& file, const std::vector<std::pair<std::string, std::string>>& entries)
{
    zipFile zip = zipOpen64(file.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, data] : entries)
    {
        zip_fileinfo info{};
        // The zeros for method and level store the entry uncompressed. The damaged archive test
        // needs this to find the manifest's text in the raw bytes.
        ASSERT_EQ(zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0, 0), ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, data.data(), static_cast<unsigned>(data.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    // Closing writes the archive's directory of entries, without which it cannot be read.
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

class BundleTest : public ::testing::Test
{
protected:
    // Writes all asset files whatever the manifest says, so a bad manifest fails for its own
    // fault. Each call uses the same folder and overwrites what is there.
    fs::path Folder(const std::string& manifest)
    {
        fs::path folder = dir.Path() / "guns";
        Write(folder / "bundle.json", manifest);
        Write(folder / "Gun/ump.json", UmpTemplate);
        Write(folder / "notes.txt", "loud");
        Write(folder / "deps.json", Deps);
        return folder;
    }

    // As a fixture member it outlives the bundles and requests that are local to a test body.
    testsupport::EngineHarness harness;
    testsupport::TempDir dir;
};
} // namespace

TEST_F(BundleTest, a_folder_bundle_gives_its_assets_by_name_or_path_and_class)
{
    std::unique_ptr<Bundle> bundle = Bundle::LoadFromFile(Folder(GunManifest));
    EXPECT_EQ(bundle->Name(), "guns");
    EXPECT_EQ(bundle->Dependencies(), (std::vector<std::string>{"common"}));
    EXPECT_EQ(bundle->AssetNames(), (std::vector<std::string>{"ump", "notes", "AssetBundleManifest"}));

    SceneObject* ump = bundle->Get<SceneObject>("ump");
    ASSERT_NE(ump, nullptr);
    EXPECT_TRUE(ump->IsPrototype());
    EXPECT_EQ(ump->Tag(), "Gun");
    EXPECT_EQ(ump->ChildCount(), 1u);
    EXPECT_EQ(bundle->Get<SceneObject>("Gun/ump"), ump); // by path, made once
    EXPECT_EQ(bundle->Get<DataAsset>("ump"), nullptr);   // another class
    EXPECT_EQ(bundle->Get<SceneObject>("nothing"), nullptr);

    DataAsset* notes = bundle->Get<DataAsset>("notes");
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->Text(), "loud");
    EXPECT_EQ(notes->Path(), "notes");

    auto* manifest = bundle->Get<BundleManifest>("AssetBundleManifest");
    ASSERT_NE(manifest, nullptr);
    EXPECT_EQ(manifest->BundleNames(), (std::vector<std::string>{"common", "guns"}));
    EXPECT_EQ(manifest->DependenciesOf("guns"), (std::vector<std::string>{"base", "common"}));
    EXPECT_TRUE(manifest->DependenciesOf("common").empty());
    // An unknown bundle gives an empty list, the same answer as a known one without dependencies.
    EXPECT_TRUE(manifest->DependenciesOf("unknown").empty());

    // The scene object is no Asset, so only the text and the manifest count here. The call without
    // a class gives all three.
    EXPECT_EQ(bundle->GetAll<engine::Asset>().size(), 2u);
    EXPECT_EQ(bundle->GetAll<SceneObject>(), (std::vector<SceneObject*>{ump}));
    EXPECT_EQ(bundle->GetAll().size(), 3u);
}

TEST_F(BundleTest, a_zip_archive_bundle_reads_like_a_folder)
{
    // The archive has no extension, so it cannot be recognised by its name.
    fs::path file = dir.Path() / "guns";
    WriteZip(file,
             {{"bundle.json", GunManifest}, {"Gun/ump.json", UmpTemplate}, {"notes.txt", "loud"}, {"deps.json", Deps}});
    std::unique_ptr<Bundle> bundle = Bundle::LoadFromFile(file);
    ASSERT_NE(bundle->Get<SceneObject>("ump"), nullptr);
    EXPECT_EQ(bundle->Get<DataAsset>("notes")->Text(), "loud");
}

struct BadBundle
{
    const char* what;
    std::string manifest;
    // A part of the expected message, not the whole of it.
    const char* error;
};

// BundleTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BadBundleTest : public BundleTest, public ::testing::WithParamInterface<BadBundle>
{
};

TEST_P(BadBundleTest, a_damaged_bundle_is_refused_naming_the_file_and_the_entry)
{
    fs::path folder = Folder(GetParam().manifest);
    EXPECT_ERROR_TEXT(Bundle::LoadFromFile(folder), GetParam().error);
    // The message must also tell which bundle is at fault, as the same entry name can occur in
    // many.
    EXPECT_ERROR_TEXT(Bundle::LoadFromFile(folder), folder.string());
    EXPECT_THROW(Bundle::LoadFromFile(folder), engine::FormatError);
}

// Each manifest has one fault. The unknown class names notes.txt, which exists, so the missing
// file error cannot come first. "../escape.txt" is never written, yet the error must be about its
// place, so that check has to come before the one for existence.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadBundleTest,
    ::testing::Values(BadBundle{"not json", "{\"bundle\": ", "bundle.json"},
                      BadBundle{"no name", R"({"assets": []})", "\"bundle\" must be a text"},
                      BadBundle{"assets not a list", R"({"bundle": "b", "assets": {}})", "\"assets\" must be a list"},
                      BadBundle{"missing file",
                                R"({"bundle": "b", "assets": [{"type": "DataAsset", "file": "x.txt"}]})",
                                "the listed file \"x.txt\" is missing"},
                      BadBundle{"unknown class",
                                R"({"bundle": "b", "assets": [{"type": "Nothing", "file": "notes.txt"}]})",
                                "no class is named \"Nothing\""},
                      BadBundle{"outside the folder",
                                R"({"bundle": "b", "assets": [{"type": "DataAsset", "file": "../escape.txt"}]})",
                                "lies outside the bundle"},
                      BadBundle{"bad dependency list", R"({"bundle": "b", "dependencies": [1]})", "dependencies"}),
    [](const auto& info)
    {
        // Test names may hold only letters, digits and underscores, so "no name" becomes
        // "no_name".
        std::string name = info.param.what;
        for (char& c : name)
            if (c == ' ')
                c = '_';
        return name;
    });

TEST_F(BundleTest, missing_and_damaged_archives_are_refused_with_the_files_name)
{
    EXPECT_THROW(Bundle::LoadFromFile(dir.Path() / "none"), engine::FileNotFoundError);
    EXPECT_ERROR_TEXT(Bundle::LoadFromFile(dir.Path() / "none"), "none");
    Write(dir.Path() / "junk", "this is no archive");
    EXPECT_ERROR_TEXT(Bundle::LoadFromFile(dir.Path() / "junk"), "not a bundle folder or archive");

    fs::path file = dir.Path() / "cut";
    // The other listed files are left out, but the error must still be about bundle.json, which
    // has to be read before its list can be checked.
    WriteZip(file, {{"bundle.json", GunManifest}, {"Gun/ump.json", UmpTemplate}});
    std::string bytes;
    {
        // The block closes the reader before the same file is written again below.
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::size_t at = bytes.find("\"guns\"");
    ASSERT_NE(at, std::string::npos);
    // The text "guns" becomes "Xuns", which keeps the length and is still valid JSON, so only the
    // checksum can reveal the change.
    bytes[at + 1] = 'X'; // a stored entry with a changed byte fails its checksum
    std::ofstream(file, std::ios::binary) << bytes;
    EXPECT_ERROR_TEXT(Bundle::LoadFromFile(file), "bundle.json");
}

TEST_F(BundleTest, an_asset_that_cannot_be_read_as_its_class_names_the_bundle_and_file)
{
    fs::path folder = Folder(GunManifest);
    // A template with two root objects, and below a bundle list that is a number. Both files
    // exist, so the load succeeds and the errors come only when Get reads them.
    Write(folder / "Gun/ump.json", R"({"format": 1, "objects": [{"name": "a"}, {"name": "b"}]})");
    Write(folder / "deps.json", R"({"bundles": 3})");
    std::unique_ptr<Bundle> bundle = Bundle::LoadFromFile(folder);
    EXPECT_ERROR_TEXT(bundle->Get<SceneObject>("ump"), "Gun/ump.json");
    EXPECT_ERROR_TEXT(bundle->Get<BundleManifest>("AssetBundleManifest"), "deps.json");
}

TEST_F(BundleTest, unloading_destroys_the_templates_keeps_other_assets_valid_and_refuses_further_loads)
{
    std::unique_ptr<Bundle> bundle = Bundle::LoadFromFile(Folder(GunManifest));
    // A Ref turns false once its object is destroyed; a plain pointer could not show that.
    engine::Ref<SceneObject> ump = bundle->Get<SceneObject>("ump");
    DataAsset* notes = bundle->Get<DataAsset>("notes");
    bundle->Close(true);
    EXPECT_FALSE(ump);
    EXPECT_EQ(notes->Text(), "loud"); // retired, not freed, until shutdown
    // Even an asset that was already made is no longer handed out after closing.
    EXPECT_THROW(bundle->Get<DataAsset>("notes"), engine::InvalidOperationError);

    std::unique_ptr<Bundle> kept = Bundle::LoadFromFile(Folder(GunManifest));
    engine::Ref<SceneObject> again = kept->Get<SceneObject>("ump");
    // With false the templates stay alive, and destroying the bundle afterwards must not take them
    // along.
    kept->Close(false);
    kept.reset();
    EXPECT_TRUE(again); // lives on without its bundle
}

TEST_F(BundleTest, asynchronous_loads_complete_on_the_main_loop_once)
{
    fs::path folder = Folder(GunManifest);
    auto request = Bundle::LoadFromFileAsync(folder);
    int completions = 0;
    // Counts a call only if it passes this very request, so the total checks both the argument and
    // the number of calls.
    request->Completed().Add([&](engine::BundleRequest& r) { completions += &r == request.get(); });
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(request->Progress(), 0.0f);
    harness.Frame();
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Progress(), 1.0f);
    EXPECT_EQ(completions, 1);
    ASSERT_NE(request->GetBundle(), nullptr);
    // GetBundle only looks at the bundle; this moves its ownership to the test, which uses it
    // after the request is done.
    std::unique_ptr<Bundle> bundle = request->TakeBundle();

    auto asset = bundle->GetAsync("ump", SceneObject::StaticType());
    auto all = bundle->GetAllAsync();
    EXPECT_FALSE(asset->IsDone());
    // Both waiting requests finish in this one frame.
    harness.Frame();
    EXPECT_TRUE(asset->Error().empty());
    EXPECT_EQ(asset->GetAsset().As<SceneObject>(), bundle->Get<SceneObject>("ump"));
    EXPECT_EQ(all->AllAssets().size(), 3u);
    // One more frame shows that a finished request does not report its completion again.
    harness.Frame();
    EXPECT_EQ(completions, 1);
}

TEST_F(BundleTest, a_failed_asynchronous_load_carries_its_error)
{
    auto request = Bundle::LoadFromFileAsync(dir.Path() / "none");
    // The failure does not escape from the frame. The request counts as done and keeps the error
    // as text and as an exception of its own type.
    harness.Frame();
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->GetBundle(), nullptr);
    EXPECT_NE(request->Error().find("none"), std::string::npos);
    EXPECT_THROW(std::rethrow_exception(request->Failure()), engine::FileNotFoundError);

    std::unique_ptr<Bundle> bundle = Bundle::LoadFromFile(Folder(GunManifest));
    auto asset = bundle->GetAsync("ump", SceneObject::StaticType());
    // The waiting request must notice that its bundle is gone and end with an error instead of
    // using it.
    bundle.reset(); // freed before the request ran
    harness.Frame();
    EXPECT_NE(asset->Error().find("freed"), std::string::npos);
}
