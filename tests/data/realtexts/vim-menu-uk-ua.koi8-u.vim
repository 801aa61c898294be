menutrans &Help			&Допомога
menutrans &Overview<Tab><F1>	&Загальна\ ╤нформац╕я<Tab><F1>
menutrans &User\ Manual		&Кер╕вництво\ для\ користувача
menutrans &How-to\ links	&Як-Зробити?
"menutrans &GUI			&GIU
menutrans &Credits		&Подяки
menutrans Co&pying		&Розповсюдження
menutrans O&rphans		&Допомога\ сиротам
menutrans &Version		&Верс╕я
menutrans &About		Про\ &програму

" File menu
menutrans &File				&Файл
menutrans &Open\.\.\.<Tab>:e	    &В╕дкрити\.\.\.<Tab>:e
menutrans Sp&lit-Open\.\.\.<Tab>:sp &Розд╕лити\ в╕кно\.\.\.<Tab>:sp
menutrans &New<Tab>:enew	    &Новий<Tab>:enew
menutrans &Close<Tab>:close	    &Закрити<Tab>:close
menutrans &Save<Tab>:w		    За&пам'ятати<Tab>:w
menutrans Save\ &As\.\.\.<Tab>:sav	Запам'ятати\ &як\.\.\.<Tab>:sav
menutrans Split\ &Diff\ with\.\.\.	По&р╕вняти\ з\.\.\.
menutrans Split\ Patched\ &By\.\.\.	За&латати\.\.\.
menutrans &Print					&Друкувати
menutrans Sa&ve-Exit<Tab>:wqa		Записати\ ╕\ ви&йти<Tab>:wqa
menutrans E&xit<Tab>:qa			&Вих╕д<Tab>:qa

" Edit menu
menutrans &Edit				&Редагувати
menutrans &Undo<Tab>u			&В╕дм╕нити<Tab>u
menutrans &Redo<Tab>^R			&Повернути<Tab>^R
menutrans Rep&eat<Tab>\.		П&овторити<Tab>\.
menutrans Cu&t<Tab>"+x			Ви&р╕зати<Tab>"+x
menutrans &Copy<Tab>"+y			&Коп╕ювати<Tab>"+y
menutrans &Paste<Tab>"+gP		В&ставити<Tab>"+gP
menutrans Put\ &Before<Tab>[p		Вставити\ попе&реду<Tab>[p
menutrans Put\ &After<Tab>]p		Вставити\ п&╕сля<Tab>]p
menutrans &Select\ all<Tab>ggVG		Ви&брати\ усе<Tab>ggVG
menutrans &Find\.\.\.			&Знайти\.\.\.
menutrans Find\ and\ Rep&lace\.\.\.	За&м╕нити\.\.\.
menutrans Settings\ &Window		В╕кно\ &налаштувань
menutrans &Global\ Settings		Загальн╕\ на&лаштування
menutrans F&ile\ Settings		Налаштування\ для\ &файлу
menutrans Toggle\ Line\ &Numbering<Tab>:set\ nu!	&Нумерац╕я\ рядк╕в<Tab>:set\ nu!
menutrans Toggle\ &List\ Mode<Tab>:set\ list!		Режим\ на&длишкового\ в╕дображення<Tab>:set\ list!
menutrans Toggle\ Line\ &Wrap<Tab>:set\ wrap!		Режим\ &переносу<Tab>:set\ wrap!
menutrans Toggle\ W&rap\ at\ word<Tab>:set\ lbr!	Переносити\ усе\ &слово<Tab>:set\ lbr!
menutrans Toggle\ &expand-tab<Tab>:set\ et!			Користуватися\ символом\ &табуляц╕╖<Tab>:set\ et!
menutrans Toggle\ &auto-indent<Tab>:set\ ai!		Автоматичний\ &в╕дступ<Tab>:set\ ai!
menutrans Toggle\ &C-indenting<Tab>:set\ cin!		В╕дступи\ для\ мови\ &C<Tab>:set\ cin!
menutrans &Shiftwidth								&Зсув
menutrans Te&xt\ Width\.\.\.						&Ширина\ тексту\.\.\.
menutrans &File\ Format\.\.\.			&Формат\ файлу\.\.\.
menutrans Soft\ &Tabstop				Позиц╕я\ &табуляц╕╖
menutrans C&olor\ Scheme		&Кольори
menutrans Select\ Fo&nt\.\.\.		Вибрати\ &шрифт\.\.\.


menutrans &Keymap			Режим\ клав╕атури
menutrans Toggle\ Pattern\ &Highlight<Tab>:set\ hls!	Вид╕ляти\ &зразок<Tab>:set\ hls!
menutrans Toggle\ &Ignore-case<Tab>:set\ ic!		&Розр╕зняти\ \велик╕\ та\ мал╕\ л╕тери<Tab>:set\ ic!
menutrans Toggle\ &Showmatch<Tab>:set\ sm!		&Негайний\ пошук<Tab>:set\ sm!
menutrans &Context\ lines	К╕льк╕сть\ &важливих\ рядк╕в
menutrans &Virtual\ Edit	Курсор\ &руха╓ться\ без\ меж

menutrans Never			Н╕коли
menutrans Block\ Selection	Виб╕р\ Блоку
menutrans Insert\ mode		Режим\ вставки
menutrans Block\ and\ Insert	Виб╕р\ ╕\ вставка
menutrans Always		Завжди

menutrans Toggle\ Insert\ &Mode<Tab>:set\ im!	Режим\ &вставки<Tab>:set\ im!
menutrans Search\ &Path\.\.\.	&Шлях\ пошуку\.\.\.
menutrans Ta&g\ Files\.\.\.	Файли\ &пом╕ток\.\.\.


"
" GUI options
menutrans Toggle\ &Toolbar		Панель\ &╕нструмент╕в
menutrans Toggle\ &Bottom\ Scrollbar	&Нижня\ л╕н╕йка\ зсуву
menutrans Toggle\ &Left\ Scrollbar	&Л╕ва\ л╕н╕йка\ зсуву
menutrans Toggle\ &Right\ Scrollbar	&Права\ л╕н╕йка\ зсуву

" Programming menu
menutrans &Tools			&╤нструменти
menutrans &Jump\ to\ this\ tag<Tab>g^]	&Перейти\ до\ пом╕тки<Tab>g^]
menutrans Jump\ &back<Tab>^T		По&вернутися<Tab>^T
menutrans Build\ &Tags\ File		&Створити\ файл\ пом╕ток
" Folding
menutrans &Folding				&Згортки
menutrans &Enable/Disable\ folds<Tab>zi		&Дозволити/заборонити\ згортки<Tab>zi
menutrans &View\ Cursor\ Line<Tab>zv			&Бачити\ рядок\ з\ курсором<Tab>zv
