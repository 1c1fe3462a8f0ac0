#include "cmd/cmd.h"

#include <algorithm>
#include <functional>
#include <iostream>
#include <map>
#include <string_view>
#include <vector>

#include "cmd/commands.h"
#include "tools/settings.h"
#include "tools/text.h"

namespace kovo::nuvra::cmd {
namespace {

constexpr const char* kConfigLongHelp =
    "Manages the configuration of nuvra-client. Its commands are placeholders for now.";

// Commands show their long help on their own help page and their short help
// (the description) in their parent's list of commands.
class HelpFormatter : public CLI::Formatter {
public:
    void setLongHelp(const CLI::App* app, std::string text) { long_help_[app] = std::move(text); }

    std::string make_description(const CLI::App* app) const override {
        const auto it = long_help_.find(app);
        const std::string& text = it != long_help_.end() ? it->second : app->get_description();
        return text.empty() ? std::string() : text + "\n";
    }

private:
    std::map<const CLI::App*, std::string> long_help_;
};

std::string helpText(const CLI::App* app);

struct Tree {
    CLI::App root{"钉钉客户端", "nuvra-client"};
    std::shared_ptr<HelpFormatter> formatter = std::make_shared<HelpFormatter>();
    std::map<const CLI::App*, std::function<Outcome()>> actions;

    // Values of the options that are accepted and never read.
    bool rootToggle = false;
    bool createToggle = false;
    std::string user = "u";
    std::string password;
    std::vector<std::string> createArgs;
    std::vector<std::string> helpTopic;
    std::vector<std::string> ignoredArgs;

    Tree() {
        root.formatter(formatter);
        root.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
        // One command per run: a later command name is an argument of the first.
        root.require_subcommand(0, 1);
        formatter->setLongHelp(&root, "用来管理钉盘上的文件.");
        root.add_flag("-t,--toggle", rootToggle, "Help message for toggle");

        CLI::App* config = root.add_subcommand("config", "暂未开发");
        formatter->setLongHelp(config, kConfigLongHelp);
        actions[config] = [] {
            std::cout << "config called" << std::endl;
            return Outcome{};
        };

        config->require_subcommand(0, 1);
        CLI::App* create = config->add_subcommand("create", "创建配置文件");
        formatter->setLongHelp(create, "想要上传文件必须先创建配置文件:\n\n创建配置文件需要执行nuvra-client config create.");
        create->add_option("--user", user, "指定用户名")->capture_default_str();
        create->add_option("-p,--password", password, "指定密码");
        create->add_flag("-t,--toggle", createToggle, "Help message for toggle");
        create->add_option("args", createArgs)->group("");
        actions[create] = [this] {
            // The password is read and deliberately never shown.
            std::string list = "args{";
            for (std::size_t i = 0; i < createArgs.size(); ++i) {
                if (i) list += ", ";
                list += tools::quote(createArgs[i]);
            }
            std::cout << list << "}" << std::endl;
            return Outcome{};
        };

        CLI::App* get = root.add_subcommand("get", "获取信息");
        formatter->setLongHelp(get, "获取信息:\n\n获取信息.");
        addAccountOptions(get);
        actions[get] = [get] { return runGet(*get); };

        CLI::App* upload = root.add_subcommand("upload", "Upload file to nuvra");
        formatter->setLongHelp(upload, "上传文件到钉盘中:\n\n实现上传文件到钉盘中，需要指定文件名称目标路径.");
        upload->add_option(std::string("-f,--") + FilePath, "指定需要上传文件路径")->type_name("TEXT");
        addAccountOptions(upload);
        actions[upload] = [upload] { return runUpload(*upload); };

        CLI::App* help = root.add_subcommand("help", "Shows the help of a command");
        help->add_option("command", helpTopic)->group("");
        formatter->setLongHelp(help, "Shows the help of the command that its arguments name,\n"
                                     "for example: nuvra-client help config create");
        actions[help] = [this] { return showHelpTopic(); };
    }

    void addAccountOptions(CLI::App* app) {
        app->add_option(std::string("-k,--") + Key, "指定企业应用key")->type_name("TEXT");
        app->add_option(std::string("-u,--") + UnionId, "指定上传文件的用户")->type_name("TEXT");
        app->add_option(std::string("-s,--") + Secret, "指定企业应用secret")->type_name("TEXT");
        app->add_option(std::string("-p,--") + DstParentId, "指定父目录ID")->type_name("TEXT");
        // Positional arguments are accepted and ignored.
        app->add_option("args", ignoredArgs)->group("");
    }

    Outcome showHelpTopic() {
        const CLI::App* topic = &root;
        for (const auto& name : helpTopic) {
            try {
                topic = topic->get_subcommand(name);
            } catch (const CLI::OptionNotFound&) {
                return Outcome::fail("unknown command " + tools::quote(name));
            }
        }
        std::cout << helpText(topic);
        return Outcome{};
    }
};

// The help page of `app` itself; App::help() would show the page of a selected
// subcommand instead.
std::string helpText(const CLI::App* app) {
    std::string path = app->get_name();
    for (const CLI::App* up = app->get_parent(); up; up = up->get_parent()) path = up->get_name() + " " + path;
    return app->get_formatter()->make_help(app, path, CLI::AppFormatMode::Normal);
}

const CLI::App* deepestSelected(const CLI::App* app) {
    const auto selected = app->get_subcommands();
    return selected.empty() ? app : deepestSelected(selected.front());
}

// What the command line holds that must never be shown: the values of the
// secret and password options wherever they stand, in every form the parser
// may echo ("-s V", "-sV", "--appSecret V", "--appSecret=V"). A parse error
// lists the arguments it did not expect, and a secret given before its
// command is one of them.
std::vector<std::string> secretArguments(int argc, const char* const* argv) {
    bool create = false;
    for (int i = 1; i < argc; ++i) create = create || std::string_view(argv[i]) == "create";
    std::vector<std::string> shortNames = {"-s"};
    if (create) shortNames.push_back("-p");  // the password of "config create"; elsewhere the folder
    const std::vector<std::string> longNames = {std::string("--") + Secret, "--password"};

    std::vector<std::string> secrets;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool next = std::find(shortNames.begin(), shortNames.end(), arg) != shortNames.end() ||
                          std::find(longNames.begin(), longNames.end(), arg) != longNames.end();
        if (next && i + 1 < argc) {
            secrets.emplace_back(argv[i + 1]);
            continue;
        }
        for (const auto& name : longNames) {
            if (arg.rfind(name + "=", 0) == 0) {
                secrets.push_back(arg);
                secrets.push_back(arg.substr(name.size() + 1));
            }
        }
        for (const auto& name : shortNames) {
            if (arg.size() > name.size() && arg.rfind(name, 0) == 0) {
                secrets.push_back(arg);
                secrets.push_back(arg.substr(name.size()));
            }
        }
    }
    // Longest first, so that a token is replaced before a value inside it.
    std::sort(secrets.begin(), secrets.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    secrets.erase(std::remove(secrets.begin(), secrets.end(), std::string()), secrets.end());
    return secrets;
}

// The message with every secret that stands as a word of its own (between
// blanks, quotes, brackets, commas, "=" or the ends) replaced by "***".
std::string redacted(std::string message, const std::vector<std::string>& secrets) {
    const auto boundary = [](char c) { return std::string_view(" \t\r\n\"'[],=:").find(c) != std::string_view::npos; };
    for (const auto& secret : secrets) {
        for (std::size_t at = message.find(secret); at != std::string::npos; at = message.find(secret, at)) {
            const std::size_t end = at + secret.size();
            if ((at == 0 || boundary(message[at - 1])) && (end == message.size() || boundary(message[end]))) {
                message.replace(at, secret.size(), "***");
                at += 3;
            } else {
                ++at;
            }
        }
    }
    return message;
}

int reportError(const CLI::App* app, const std::string& message) {
    std::cerr << "Error: " << message << "\n" << helpText(app) << std::flush;
    return 1;
}

}  // namespace

std::string SpaceID() { return settings::spaceId(); }

std::string spaceIdMissing() {
    return "the drive space id is not set: build with -DNUVRA_SPACE_ID=<id> or set NUVRA_SPACE_ID";
}

MaybeError readText(const CLI::App& app, const std::string& name, std::string& value) {
    value.clear();
    const CLI::Option* option = app.get_option_no_throw("--" + name);
    if (!option) return Error{"no option named " + name + " is registered"};
    if (option->count() > 0) {
        value = option->as<std::string>();
    } else if (name == Key) {
        value = settings::appKey();
    } else if (name == Secret) {
        value = settings::appSecret();
    }
    return std::nullopt;
}

int Execute(int argc, const char* const* argv) {
    Tree tree;
    try {
        tree.root.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << helpText(deepestSelected(&tree.root)) << std::flush;
        return 0;
    } catch (const CLI::ParseError& e) {
        return reportError(deepestSelected(&tree.root), redacted(e.what(), secretArguments(argc, argv)));
    }

    const CLI::App* selected = deepestSelected(&tree.root);
    const auto action = tree.actions.find(selected);
    if (action == tree.actions.end()) {
        std::cout << helpText(selected) << std::flush;
        return 0;
    }
    Outcome outcome = action->second();
    if (outcome.error) return reportError(selected, *outcome.error);
    return outcome.status;
}

}  // namespace kovo::nuvra::cmd
