-- The program's own settings. utilitiescode: the Utilities screen's access
-- code as "sha256:<salt>:<hex of sha256(salt followed by the code)>"; the code
-- itself is kept in docs/MAINTAINERS.md, never here.
INSERT INTO settings (name, value) VALUES ('utilitiescode', 'sha256:9f3c2a71d48e60b5:02ced1de4c650567bff8900c63b475d20cecc87ff908475eb04466b48d2671a0');
